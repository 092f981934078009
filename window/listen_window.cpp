/*
 * Builds a window that runs one listening session at a time and shows its progress.
 * StartListening() clears the last session's display and hands listening_ a sound source with the
 * settings and hints; from then on the signals of listening_ drive the window. Each tick goes
 * through toneWatch_ before the readings and the waterfall are updated, because both use its
 * verdict on whether the tone is heard. A heard transmission is marked, passed on by LineHeard and
 * followed by a message if its day log reported an error. Failing, stopping and closing all lead
 * to OnStopped(), which puts the controls back.
 */
#include "listen_window.h"

#include "hint_spin_box.h"
#include "listen_readings.h"
#include "twips.h"
#include "waterfall_legend.h"
#include "waterfall_view.h"
#include "window_fonts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMediaDevices>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <span>

namespace vornak::window {
namespace {

constexpr int kLevelFloorDb = -70;
constexpr double kPlainPoints = 8.25;
constexpr double kReadingPoints = 9.75;
constexpr int kLevelHeight = 16;

QString DayLogPathText(const live::LiveSettings& settings)
{
    // A start time in the settings wins over the present time, so the path shown is the one for
    // the session's own clock and not necessarily today's.
    const live::DayLog log(settings.DayLogFolder);
    return QString::fromStdString(log.PathFor(settings.StartUtc.value_or(std::chrono::system_clock::now())).string());
}

// What the waterfall writes beside a mark: the frame's kind, or '?' when doubtful.
QString MarkLabel(const listening::Transmission& heard)
{
    const QString text = QString::fromStdString(heard.Text);
    if (!heard.Certain)
        return QStringLiteral("? doubtful");
    // Takes the second blank-separated word and keeps its first letter: "one two three" gives "t
    // frame". A text without a second word is shown itself, cut to 12 characters.
    const QString body = text.section(QLatin1Char(' '), 1, 1);
    return body.isEmpty() ? text.left(12) : body.left(1) + QStringLiteral(" frame");
}

// Qt lists no input at all when it has no sound server, and connects only
// once, when the program first asks for the inputs.
QString NoDeviceText(const QString& start)
{
    return QObject::tr("%1. Is the sound server running? One started after this program is seen once the program is started again.")
        .arg(start);
}

} // namespace

ListenWindow::ListenWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("Listen"));
    setWindowTitle(tr("Listen"));
    setWindowIcon(QIcon(QStringLiteral(":/vornak/satellite_icon.png")));

    device_ = new QComboBox(this);
    device_->setObjectName(QStringLiteral("InputDevice"));
    device_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    device_->setMinimumContentsLength(28);
    start_ = new QPushButton(tr("&Start"), this);
    start_->setObjectName(QStringLiteral("Start"));
    stop_ = new QPushButton(tr("S&top"), this);
    stop_->setObjectName(QStringLiteral("Stop"));
    stop_->setEnabled(false);

    level_ = new QProgressBar(this);
    level_->setObjectName(QStringLiteral("Level"));
    level_->setRange(kLevelFloorDb, 0);
    level_->setValue(kLevelFloorDb);
    level_->setFormat(tr("no input"));

    tone_ = new QLabel(tr("-"), this);
    tone_->setObjectName(QStringLiteral("Tone"));
    speed_ = new QLabel(tr("-"), this);
    speed_->setObjectName(QStringLiteral("Speed"));
    lock_ = new QLabel(tr("not listening"), this);
    lock_->setObjectName(QStringLiteral("Lock"));
    boldLabels_ = {tone_, speed_, lock_};
    tone_->setToolTip(tr("The tone the decoder follows, while it is heard; the last one heard once it is gone"));
    speed_->setToolTip(tr("The keying speed, known once a transmission is decoded (or as hinted)"));
    lock_->setToolTip(tr("Locked while the tone is heard; otherwise how long ago it was last heard"));

    // The lowest value of each hint means none: the decoder finds it itself.
    pitchHint_ = new HintSpinBox(this);
    pitchHint_->setObjectName(QStringLiteral("PitchHint"));
    // 290 is one step of 10 below 300, the lowest tone the tooltip names, so giving up the bottom
    // value for "none" costs no useful pitch. The speed box does the same with 7 below 8.
    pitchHint_->setRange(290, 3000);
    pitchHint_->setSingleStep(10);
    pitchHint_->setSuffix(tr(" Hz"));
    pitchHint_->setToolTip(tr("The beacon's tone, if you know it: the decoder then looks for it near there.\n"
                              "\"find\" (or an empty box): it finds the tone itself, 300 to 3,000 Hz."));
    wpmHint_ = new HintSpinBox(this);
    wpmHint_->setObjectName(QStringLiteral("SpeedHint"));
    wpmHint_->setRange(7, 40);
    wpmHint_->setSuffix(tr(" WPM"));
    wpmHint_->setToolTip(tr("The keying speed, if you know it: the decoder then takes it as the speed.\n"
                            "\"find\" (or an empty box): it measures the speed itself, 8 to 40 WPM."));

    waterfall_ = new WaterfallView(this);
    dayLog_ = new QLabel(this);
    dayLog_->setObjectName(QStringLiteral("DayLogPath"));
    dayLog_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    dayLog_->setTextFormat(Qt::PlainText);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ListenStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);

    auto* inputRow = new QHBoxLayout;
    auto* inputLabel = new QLabel(tr("&Input:"), this);
    inputLabel->setBuddy(device_);
    inputRow->addWidget(inputLabel);
    inputRow->addWidget(device_, 1);
    inputRow->addWidget(start_);
    inputRow->addWidget(stop_);

    auto* readings = new QGridLayout;
    readings->addWidget(new QLabel(tr("Level:"), this), 0, 0);
    readings->addWidget(level_, 0, 1, 1, 5);
    readings->addWidget(new QLabel(tr("Tone:"), this), 1, 0);
    readings->addWidget(tone_, 1, 1);
    readings->addWidget(new QLabel(tr("Speed:"), this), 1, 2);
    readings->addWidget(speed_, 1, 3);
    readings->addWidget(lock_, 1, 4, 1, 2);
    auto* pitchLabel = new QLabel(tr("&Pitch hint:"), this);
    pitchLabel->setBuddy(pitchHint_);
    auto* wpmLabel = new QLabel(tr("Spee&d hint:"), this);
    wpmLabel->setBuddy(wpmHint_);
    readings->addWidget(pitchLabel, 2, 0);
    readings->addWidget(pitchHint_, 2, 1);
    readings->addWidget(wpmLabel, 2, 2);
    readings->addWidget(wpmHint_, 2, 3);
    readings->setColumnStretch(5, 1);

    auto* logRow = new QHBoxLayout;
    logRow->addWidget(new QLabel(tr("Day log:"), this));
    logRow->addWidget(dayLog_, 1);

    layout_ = new QVBoxLayout(this);
    layout_->addLayout(inputRow);
    layout_->addLayout(readings);
    layout_->addWidget(waterfall_, 1);
    layout_->addWidget(new WaterfallLegend(this));
    layout_->addLayout(logRow);
    layout_->addWidget(status_);
    // Has to come after the widgets, boldLabels_ and layout_ are set up, since it uses them all.
    SetLayoutScale(1.0);

    connect(start_, &QPushButton::clicked, this, &ListenWindow::StartListening);
    connect(stop_, &QPushButton::clicked, this, &ListenWindow::StopListening);
    connect(&listening_, &live::LiveListening::Started, this, &ListenWindow::OnStarted);
    connect(&listening_, &live::LiveListening::Tick, this, &ListenWindow::OnTick);
    connect(&listening_, &live::LiveListening::Heard, this, &ListenWindow::OnHeard);
    connect(&listening_, &live::LiveListening::Failed, this, &ListenWindow::OnFailed);
    connect(&listening_, &live::LiveListening::Stopped, this, &ListenWindow::OnStopped);

    devices_ = new QMediaDevices(this);
    connect(devices_, &QMediaDevices::audioInputsChanged, this, &ListenWindow::FillDevices);
    FillDevices();
    dayLog_->setText(DayLogPathText(settings_));
}

ListenWindow::~ListenWindow()
{
    // The window can be deleted without being closed first. Stopping here, while the members and
    // child widgets still exist, means that a slot run by this call finds them intact.
    listening_.Stop();
}

void ListenWindow::SetLayoutScale(double scale)
{
    // Sizes are worked out from the fixed base values, not from the present ones, so repeated
    // calls do not add up. The reading labels have a font of their own, which the window's font
    // does not replace, and are set one by one.
    setFont(SansFont(kPlainPoints * scale));
    for (QLabel* label : boldLabels_)
        label->setFont(SansFont(kReadingPoints * scale, true));
    level_->setMaximumHeight(std::max(8, static_cast<int>(std::lround(kLevelHeight * scale))));
    // The input's name may be cut rather than the window kept wide: on a
    // small screen the window then needs to cover less of the main one.
    device_->setMinimumWidth(QFontMetrics(font()).averageCharWidth() * 12);
    // Scale 0.75 gives 6.75, rounded to 7 pixels; very small scales stop at 4 so that the controls
    // keep off the window's edge.
    const int margin = std::max(4, static_cast<int>(std::lround(9 * scale)));
    layout_->setContentsMargins(margin, margin, margin, margin);
    waterfall_->SetLayoutScale(scale);
    layout_->invalidate();
}

void ListenWindow::SetStandIn(StandInFactory factory)
{
    standIn_ = std::move(factory);
}

void ListenWindow::SetSettings(live::LiveSettings settings)
{
    settings_ = std::move(settings);
    dayLog_->setText(DayLogPathText(settings_));
}

bool ListenWindow::Listening() const
{
    return listening_.Listening();
}

void ListenWindow::FillDevices()
{
    // The choice is remembered by device id, because clearing the box loses it and positions may
    // shift when an input comes or goes. Without an earlier choice the system's default input is
    // selected. If the chosen input has gone, nothing matches and the box stays on its first
    // entry.
    const QByteArray chosen = device_->currentData().toByteArray();
    device_->clear();
    const QAudioDevice standard = QMediaDevices::defaultAudioInput();
    for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
        device_->addItem(input.description(), input.id());
        if (chosen.isEmpty() ? input.id() == standard.id() : input.id() == chosen)
            device_->setCurrentIndex(device_->count() - 1);
    }
    if (device_->count() == 0 && !standIn_)
        ShowStatus(NoDeviceText(tr("No input device found")));
}

live::LiveSettings ListenWindow::SettingsWithHints() const
{
    live::LiveSettings settings = settings_;
    // Only the two hint boxes decide the hints; any that came with settings_ are dropped. An empty
    // optional leaves that hint at its default. This runs once per start, so a hint changed while
    // listening counts from the next start.
    settings.Hints = {};
    if (const std::optional<int> pitch = pitchHint_->Hint())
        settings.Hints.PitchHz = *pitch;
    if (const std::optional<int> wpm = wpmHint_->Hint())
        settings.Hints.Wpm = *wpm;
    return settings;
}

void ListenWindow::StartListening()
{
    if (listening_.Listening())
        return;
    waterfall_->Clear();
    toneWatch_.Reset();
    lastSnrDb_.reset();
    tone_->setText(tr("-"));
    speed_->setText(tr("-"));
    ShowStatus(QString());
    if (standIn_) {
        listening_.StartStandIn(standIn_(), SettingsWithHints());
    } else {
        // The id is looked up in a fresh list of inputs, as the box holds only ids and names. If
        // nothing matches, chosen stays null and the start is given up through OnFailed(), which
        // leaves Start enabled for another try.
        const QByteArray id = device_->currentData().toByteArray();
        QAudioDevice chosen;
        for (const QAudioDevice& input : QMediaDevices::audioInputs()) {
            if (input.id() == id)
                chosen = input;
        }
        if (chosen.isNull()) {
            OnFailed(device_->count() == 0 ? NoDeviceText(tr("Cannot listen: no input device found"))
                                           : tr("Cannot listen: no input device is chosen."));
            return;
        }
        listening_.Start(chosen, SettingsWithHints());
    }
    // Focus goes to Stop, not on along the tab chain into a hint.
    const bool startHadFocus = start_->hasFocus();
    // The order matters: a disabled button cannot take the focus, so Stop is enabled first, and
    // Start is disabled only after the focus has left it.
    stop_->setEnabled(true);
    if (startHadFocus)
        stop_->setFocus();
    start_->setEnabled(false);
    device_->setEnabled(false);
    lock_->setText(tr("starting"));
}

void ListenWindow::StopListening()
{
    listening_.Stop();
    OnStopped();
}

void ListenWindow::OnStarted(const QString& description, int sampleRate)
{
    lock_->setText(tr("searching"));
    description_ = description;
    // ShowStatus() clears statusSaysListening_, so the flag must be set after this call, not
    // before.
    ShowStatus(tr("Listening to %1 at %2 Hz.").arg(description, NumberText(sampleRate, 0, locale())));
    statusSaysListening_ = true;
}

void ListenWindow::OnTick(const live::LiveTick& tick)
{
    // Clamped to the bar's range before rounding: -83.2 shows as -70, -12.6 as -13. The text uses
    // the same whole number as the bar.
    const int level = static_cast<int>(std::lround(std::clamp<double>(tick.LevelDb, kLevelFloorDb, 0)));
    level_->setValue(level);
    level_->setFormat(tr("%1 dB").arg(NumberText(level, 0, locale())));
    const listening::ListenState& state = tick.State;
    // Goes first, since ShowReadings() and the waterfall row below ask toneWatch_ for its state
    // after this tick. A pitch of 0 is passed while the decoder is not locked. The span only views
    // the tick's data and copies nothing.
    toneWatch_.Update(tick.AtSeconds, tick.BinHz, std::span<const float>(tick.PowerDb.constData(), static_cast<std::size_t>(tick.PowerDb.size())),
                      state.Locked ? state.PitchHz : 0.0);
    ShowReadings(state);
    // The tone followed is drawn only where it is heard, not through the
    // silence the decoder's lock coasts over.
    waterfall_->AddRow(tick.AtSeconds, tick.BinHz, tick.PowerDb, toneWatch_.HeardNow() ? state.PitchHz : 0.0);
}

void ListenWindow::ShowReadings(const listening::ListenState& state)
{
    ListenFacts facts;
    facts.State = state;
    facts.HeardNow = toneWatch_.HeardNow();
    // Both times are on the tone watch's own clock: last heard at 12.0 and now 15.4 gives 3.4,
    // shown as "3 s ago". Never heard leaves the field empty.
    if (const std::optional<double> heardAt = toneWatch_.LastHeardSeconds())
        facts.SecondsSinceHeard = toneWatch_.NowSeconds() - *heardAt;
    facts.LastHeardHz = toneWatch_.LastHeardHz();
    facts.LastSnrDb = lastSnrDb_;
    const ListenReadings readings = ReadingsText(facts, locale());
    tone_->setText(readings.Tone);
    speed_->setText(readings.Speed);
    lock_->setText(readings.Lock);
}

void ListenWindow::OnHeard(const live::HeardTransmission& heard)
{
    waterfall_->MarkTransmission(heard.Heard.StartSeconds, heard.Heard.EndSeconds, heard.Heard.Certain,
                                 MarkLabel(heard.Heard));
    // The path comes with each transmission, so the label follows when the log moves on to another
    // file.
    dayLog_->setText(heard.DayLogPath);
    lastSnrDb_ = heard.Heard.SnrDb;
    emit LineHeard(heard.Line);
    // After the line: its paste would replace the message in the main window's strip.
    if (!heard.DayLogError.isEmpty()) {
        ShowStatus(heard.DayLogError);
        emit Message(heard.DayLogError);
    }
}

void ListenWindow::OnFailed(const QString& message)
{
    // Also on the standard error, where a session's log keeps it.
    qWarning().noquote() << message;
    // Shown before OnStopped() runs: this clears statusSaysListening_, and so the reason is not
    // replaced by "Stopped listening to ...".
    ShowStatus(message);
    emit Message(message);
    OnStopped();
}

void ListenWindow::OnStopped()
{
    // A stop notice that arrives while a session is running must not reset its controls. The slot
    // may also run twice for one stop, from StopListening() and from the Stopped signal; the
    // second run repeats the same settings and leaves the status line alone, as the flag is
    // cleared by then.
    if (listening_.Listening())
        return;
    // Focus goes back to Start, not on along the tab chain into a hint.
    const bool stopHadFocus = stop_->hasFocus();
    start_->setEnabled(true);
    if (stopHadFocus)
        start_->setFocus();
    stop_->setEnabled(false);
    device_->setEnabled(true);
    lock_->setText(tr("not listening"));
    level_->setValue(kLevelFloorDb);
    level_->setFormat(tr("no input"));
    // A message about why listening ended stays; "Listening to ..." does not.
    if (statusSaysListening_)
        ShowStatus(tr("Stopped listening to %1.").arg(description_));
}

void ListenWindow::ShowStatus(const QString& text)
{
    statusSaysListening_ = false;
    status_->setText(text);
}

void ListenWindow::closeEvent(QCloseEvent* event)
{
    StopListening();
    QWidget::closeEvent(event);
}

} // namespace vornak::window
