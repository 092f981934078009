#include "listen_window.h"

#include "waterfall_view.h"
#include "window_fonts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMediaDevices>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vornak::window {
namespace {

constexpr int kLevelFloorDb = -70;

QString DayLogPathText(const live::LiveSettings& settings)
{
    const live::DayLog log(settings.DayLogFolder);
    return QString::fromStdString(log.PathFor(settings.StartUtc.value_or(std::chrono::system_clock::now())).string());
}

// What the waterfall writes beside a mark: the frame's kind, or '?' when doubtful.
QString MarkLabel(const listening::Transmission& heard)
{
    const QString text = QString::fromStdString(heard.Text);
    if (!heard.Certain)
        return QStringLiteral("? doubtful");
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
    setFont(SansFont(8.25));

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
    level_->setMaximumHeight(16);

    tone_ = new QLabel(tr("-"), this);
    tone_->setObjectName(QStringLiteral("Tone"));
    speed_ = new QLabel(tr("-"), this);
    speed_->setObjectName(QStringLiteral("Speed"));
    lock_ = new QLabel(tr("not listening"), this);
    lock_->setObjectName(QStringLiteral("Lock"));
    for (QLabel* label : {tone_, speed_, lock_})
        label->setFont(SansFont(9.75, true));

    // The lowest value of each hint means none: the decoder finds it itself.
    pitchHint_ = new QSpinBox(this);
    pitchHint_->setObjectName(QStringLiteral("PitchHint"));
    pitchHint_->setRange(290, 3000);
    pitchHint_->setSingleStep(10);
    pitchHint_->setSpecialValueText(tr("find"));
    pitchHint_->setSuffix(tr(" Hz"));
    wpmHint_ = new QSpinBox(this);
    wpmHint_->setObjectName(QStringLiteral("SpeedHint"));
    wpmHint_->setRange(7, 40);
    wpmHint_->setSpecialValueText(tr("find"));
    wpmHint_->setSuffix(tr(" WPM"));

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

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(inputRow);
    layout->addLayout(readings);
    layout->addWidget(waterfall_, 1);
    layout->addLayout(logRow);
    layout->addWidget(status_);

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
    listening_.Stop();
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
    settings.Hints = {};
    if (pitchHint_->value() != pitchHint_->minimum())
        settings.Hints.PitchHz = pitchHint_->value();
    if (wpmHint_->value() != wpmHint_->minimum())
        settings.Hints.Wpm = wpmHint_->value();
    return settings;
}

void ListenWindow::StartListening()
{
    if (listening_.Listening())
        return;
    waterfall_->Clear();
    ShowStatus(QString());
    if (standIn_) {
        listening_.StartStandIn(standIn_(), SettingsWithHints());
    } else {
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
    start_->setEnabled(false);
    stop_->setEnabled(true);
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
    ShowStatus(tr("Listening to %1 at %2 Hz.").arg(description).arg(sampleRate));
}

void ListenWindow::OnTick(const live::LiveTick& tick)
{
    const int level = static_cast<int>(std::lround(std::clamp<double>(tick.LevelDb, kLevelFloorDb, 0)));
    level_->setValue(level);
    level_->setFormat(tr("%1 dB").arg(level));
    const listening::ListenState& state = tick.State;
    if (state.Locked) {
        tone_->setText(tr("%1 Hz").arg(std::lround(state.PitchHz)));
        // The speed is known only once a few characters were keyed.
        speed_->setText(state.Wpm > 0 ? tr("%1 WPM").arg(state.Wpm, 0, 'f', 1) : tr("-"));
        lock_->setText(tr("locked, %1 dB SNR").arg(std::lround(state.SnrDb)));
    } else {
        lock_->setText(tr("searching"));
    }
    waterfall_->AddRow(tick.AtSeconds, tick.BinHz, tick.PowerDb, state.Locked ? state.PitchHz : 0.0);
}

void ListenWindow::OnHeard(const live::HeardTransmission& heard)
{
    waterfall_->MarkTransmission(heard.Heard.StartSeconds, heard.Heard.EndSeconds, heard.Heard.Certain,
                                 MarkLabel(heard.Heard));
    dayLog_->setText(heard.DayLogPath);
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
    ShowStatus(message);
    emit Message(message);
    OnStopped();
}

void ListenWindow::OnStopped()
{
    if (listening_.Listening())
        return;
    start_->setEnabled(true);
    stop_->setEnabled(false);
    device_->setEnabled(true);
    lock_->setText(tr("not listening"));
    level_->setValue(kLevelFloorDb);
    level_->setFormat(tr("no input"));
}

void ListenWindow::ShowStatus(const QString& text)
{
    status_->setText(text);
}

void ListenWindow::closeEvent(QCloseEvent* event)
{
    StopListening();
    QWidget::closeEvent(event);
}

} // namespace vornak::window
