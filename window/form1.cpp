#include "form1.h"

#include "channel_chart.h"
#include "dropped_log.h"
#include "info_dialog.h"
#include "input/log_file.h"
#include "input/program_identity.h"
#include "input/pasted_text.h"
#include "input_box_text.h"
#include "message_fit.h"
#include "qt_text.h"
#include "raw_line_text.h"
#include "record_time_text.h"
#include "status_flags.h"
#include "value_text.h"
#include "window_colours.h"
#include "window_fonts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QtConcurrent/QtConcurrentRun>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>
#include <climits>

namespace vornak::window {
namespace {


// Two pairs of description and pattern; the first description really has one
// closing parenthesis fewer than it opens.
const QString kLogFilters = QStringLiteral("Log Files (Text Files (*.txt);;All Files (*.*)");

// Room for a window manager's title bar and borders while the real frame is
// not known yet (before the window is mapped, or with no manager at all).
constexpr QMargins kFrameAllowance(4, 32, 4, 4);
// Below this the text is no longer readable; the window then stays larger.
constexpr double kSmallestScale = 0.3;

QString Indexed(const char* name, std::size_t index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A borderless text box on the button face, as in the strip at the bottom.
void MakeStripBox(QLineEdit* box)
{
    box->setFrame(false);
    SetColour(box, QPalette::Base, box->palette().color(QPalette::Window));
}

std::filesystem::path NativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString DefaultLogPathChooser(QWidget* parent, const QString& folder)
{
    QString filter = kLogFilters.section(QStringLiteral(";;"), 0, 0);
    return QFileDialog::getOpenFileName(parent, QObject::tr("Open"), folder, kLogFilters, &filter);
}

// Only a T frame carries readings; any other record shows empty value boxes
// and is a gap in the chart rather than a row of zeros.
bool HoldsReadings(const FrameRecord& record)
{
    return record.Kind == LineKind::TFrame;
}

} // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
    , chooser_(&DefaultLogPathChooser)
    , exportChooser_(&AskExportTarget)
    , count_(new QFutureWatcher<LogLineCount>(this))
    , export_(new QFutureWatcher<exporter::FileExportResult>(this))
{
    connect(count_, &QFutureWatcherBase::finished, this, &Form1::LineCountDone);
    connect(export_, &QFutureWatcherBase::finished, this, &Form1::ExportDone);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(FromView(kProgramTitle) + QStringLiteral(" (") + FromView(kAuthorCall) + QLatin1Char(')'));
    setWindowIcon(QIcon(FromView(kIconResourcePath)));
    // Only the close box: the layout is drawn for one size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setAcceptDrops(true);

    BuildMenus();
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);
    BuildControls(client_);

    // Messages about a load (lines left out, files that failed) go here, plainly,
    // so that nothing interrupts typing.
    messageStrip_ = new QLabel(statusBar());
    messageStrip_->setObjectName(QStringLiteral("LoadMessage"));
    messageStrip_->setTextFormat(Qt::PlainText);
    messageStrip_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(messageStrip_, 1);
    statusBar()->setSizeGripEnabled(false);
    messageStrip_->installEventFilter(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ApplyLayoutScale(1.0);
    InitChannels();
    inputBox_->setFocus();
}

Form1::~Form1()
{
    // A count stops at once; an export is let finish, so that no temporary
    // file stays behind and a target is never left half replaced.
    StopLineCount();
    export_->waitForFinished();
}

void Form1::SetLogPathChooser(LogPathChooser chooser)
{
    chooser_ = std::move(chooser);
}

void Form1::SetExportTargetChooser(ExportTargetChooser chooser)
{
    exportChooser_ = std::move(chooser);
}

bool Form1::IsWorking() const
{
    // Until the result has been shown, not only until the thread ends.
    return counting_ || exporting_;
}

template <typename Widget>
Widget* Form1::Place(Widget* widget, const QString& name, TwipRect place, LayoutFont font)
{
    widget->setObjectName(name);
    layout_.Add(widget, place, font);
    return widget;
}

void Form1::ApplyLayoutScale(double scale)
{
    layoutScale_ = scale;
    setFont(LayoutFont{LayoutFont::Face::Sans, kWindowPoints, true}.At(scale));
    layout_.Apply(scale);
    client_->setFixedSize(ToPixels(kClientArea, scale).size());
    // An option button's round indicator has the style's own size, not the
    // font's; on a shrunk layout it shrinks with the rows, or it would be cut.
    const QString indicator = scale < 1.0 ? QStringLiteral("QRadioButton::indicator { width: %1px; height: %1px; }")
                                                .arg(std::max(7, ToPixels(kOptionHeight - 45, scale)))
                                          : QString();
    for (QRadioButton* option : channelOptions_)
        option->setStyleSheet(indicator);
    const QFont menuFont = LayoutFont{LayoutFont::Face::Sans, kMenuPoints, false}.At(scale);
    menuBar()->setFont(menuFont);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        menu->setFont(menuFont);
    messageStrip_->setFont(LayoutFont{}.At(scale));
    chart_->SetLayoutScale(scale);
    // Texts cut to their label's width are cut again for the new width.
    if (recordScroll_->isEnabled())
        ShowFrame(recordScroll_->value());
    FitMessageToStrip();
}

QMargins Form1::FrameMargins() const
{
    QMargins frame = kFrameAllowance;
    if (isVisible()) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        frame = QMargins(std::max(frame.left(), inner.left() - outer.left()),
                         std::max(frame.top(), inner.top() - outer.top()),
                         std::max(frame.right(), outer.right() - inner.right()),
                         std::max(frame.bottom(), outer.bottom() - inner.bottom()));
    }
    return frame;
}

void Form1::FitInto(const QRect& available)
{
    const QMargins frame = FrameMargins();
    // Menu and status bar heights do not shrink exactly with their fonts, so
    // the scale is found in a few steps rather than in one.
    double scale = 1.0;
    for (int step = 0; step < 8; ++step) {
        // Laying everything out again costs a good part of the start-up.
        if (scale != layoutScale_) {
            ApplyLayoutScale(scale);
            layout()->invalidate();
        }
        const QSize need = sizeHint().grownBy(frame);
        const double ratio = std::min(static_cast<double>(available.width()) / need.width(),
                                      static_cast<double>(available.height()) / need.height());
        if (ratio >= 1.0 || scale <= kSmallestScale)
            break;
        scale = std::max(kSmallestScale, scale * ratio * 0.99);
    }
    layout()->activate();
    const QSize outer = size().grownBy(frame);
    // Centred on the available area; moving a window places its frame.
    move(available.left() + std::max(0, (available.width() - outer.width()) / 2),
         available.top() + std::max(0, (available.height() - outer.height()) / 2));
}

void Form1::setVisible(bool visible)
{
    // Placed before the window exists: a window already made is moved by
    // its inside while the manager's frame is not known yet, which put the
    // title bar above the screen or left the window at the corner.
    if (visible && !fittedToScreen_ && parentWidget() == nullptr) {
        fittedToScreen_ = true;
        if (const QScreen* screen = this->screen(); screen != nullptr)
            FitInto(screen->availableGeometry());
    }
    QMainWindow::setVisible(visible);
}

void Form1::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("MnuFile"));
    BuildFileMenu(file);

    // Info acts on a click of the menu bar item itself; it has no items.
    QAction* info = menuBar()->addAction(tr("&Info"));
    info->setObjectName(QStringLiteral("MnuInfo"));
    connect(info, &QAction::triggered, this, &Form1::ShowInfo);

    // F10 reaches the menu bar as Alt does.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this, file] { menuBar()->setActiveAction(file->menuAction()); });
}

// Every item of the File menu is made here, in menu order; Exit stays last.
void Form1::BuildFileMenu(QMenu* file)
{
    QAction* open = file->addAction(tr("&Open…"));
    open->setObjectName(QStringLiteral("MenuFileOpen"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, &Form1::OpenLogCommand);
    BuildAudioMenuItems(file);

    QAction* exportAction = file->addAction(tr("&Export…"));
    exportAction->setObjectName(QStringLiteral("MenuFileExport"));
    exportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(exportAction, &QAction::triggered, this, &Form1::ExportCommand);

    file->addSeparator();
    QAction* exit = file->addAction(tr("E&xit"));
    exit->setObjectName(QStringLiteral("MenuFileExit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &Form1::Exit);
}

void Form1::BuildControls(QWidget* client)
{
    inputBox_ = Place(new QPlainTextEdit(client), QStringLiteral("Text8"), kInputBoxPlace,
                      {LayoutFont::Face::Mono, kInputBoxPoints, false});
    inputBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on, as in a classic text box: a tab typed into a frame would break it.
    inputBox_->setTabChangesFocus(true);
    SetColour(inputBox_, QPalette::Base, kInputBoxBackground);
    inputBox_->viewport()->installEventFilter(this);
    connect(inputBox_, &QPlainTextEdit::textChanged, this, &Form1::InputBoxChanged);

    telemetryFrame_ = Place(new QGroupBox(tr("Telemetry"), client), QStringLiteral("Frame2"), kTelemetryFramePlace,
                            {LayoutFont::Face::Sans, kPlainPoints, true});
    BuildChannelRows();
    for (int bit = 0; bit < kStatusBits; ++bit) {
        const auto index = static_cast<std::size_t>(bit);
        flagLabels_[index] = Place(new QLabel(telemetryFrame_), Indexed("Label3", index), FlagPlace(bit));
    }
    rawLine_ = Place(new QLabel(telemetryFrame_), QStringLiteral("Label4"), kRawLinePlace);
    SetColour(rawLine_, QPalette::WindowText, kRawLineText);
    frameTime_ = Place(new QLabel(telemetryFrame_), QStringLiteral("Label5"), kFrameTimePlace,
                       {LayoutFont::Face::Sans, kFrameTimePoints, true});
    frameTime_->setToolTip(tr("Time of the frame, in UTC"));
    // Received text is shown as it came: "<b>" in a line is not markup.
    for (QLabel* label : {rawLine_, frameTime_})
        label->setTextFormat(Qt::PlainText);

    chartBox_ = Place(new QGroupBox(client), QStringLiteral("Frame1"), kChartBoxPlace,
                      {LayoutFont::Face::Sans, kWindowPoints, true});
    chart_ = Place(new ChannelChart(chartBox_), QStringLiteral("MSChart1"), kChartPlace);
    chart_->setToolTip(tr("graphical value"));
    // A log dropped anywhere on the window opens it: these would take the drop
    // for themselves (the path box would paste the file's address).
    for (QWidget* widget : std::initializer_list<QWidget*>{chart_, chart_->viewport()})
        widget->setAcceptDrops(false);

    logPath_ = Place(new QLineEdit(client), QStringLiteral("Text7"), kLogPathPlace);
    MakeStripBox(logPath_);
    logPath_->setAcceptDrops(false);
    counter_ = Place(new QLineEdit(client), QStringLiteral("Text2"), kCounterPlace);
    MakeStripBox(counter_);
    counter_->setReadOnly(true);
    counter_->setFocusPolicy(Qt::ClickFocus);
    counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetColour(counter_, QPalette::Text, QApplication::palette().color(QPalette::WindowText));

    recordScroll_ = Place(new QScrollBar(Qt::Horizontal, client), QStringLiteral("HScroll1"), kRecordScrollPlace);
    recordScroll_->setRange(1, SHRT_MAX);
    recordScroll_->setValue(1);
    recordScroll_->setSingleStep(1);
    recordScroll_->setPageStep(1);
    recordScroll_->setEnabled(false);
    // Tab reaches it; the arrow keys, Home and End then step the records.
    recordScroll_->setFocusPolicy(Qt::StrongFocus);
    // A scroll bar's keys move the view, not the thumb, so Right would step
    // back; here the thumb is the record, and Right is the next one.
    recordScroll_->setInvertedControls(false);
    connect(recordScroll_, &QScrollBar::valueChanged, this, &Form1::RecordScrolled);
    connect(chart_, &ChannelChart::RecordClicked, recordScroll_, &QScrollBar::setValue);

    // Records step from anywhere in the window, the input box included.
    const auto step = [this](int by) {
        if (recordScroll_->isEnabled())
            recordScroll_->setValue(recordScroll_->value() + by);
    };
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(next, &QShortcut::activated, this, [step] { step(1); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(previous, &QShortcut::activated, this, [step] { step(-1); });

    QWidget::setTabOrder(inputBox_, channelOptions_[0]);
    QWidget::setTabOrder(channelOptions_[0], recordScroll_);
    QWidget::setTabOrder(recordScroll_, logPath_);
}

void Form1::BuildChannelRows()
{
    auto* options = new QButtonGroup(telemetryFrame_);
    options->setExclusive(true);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        channelOptions_[i] = Place(new QRadioButton(telemetryFrame_), Indexed("Option1", i), OptionPlace(i));
        // The arrow keys move between the buttons and choose as they go.
        channelOptions_[i]->setFocusPolicy(Qt::StrongFocus);
        options->addButton(channelOptions_[i], static_cast<int>(i));
        channelNames_[i] = Place(new QLabel(telemetryFrame_), Indexed("Label1", i), NamePlace(i));
        valueBoxes_[i] = Place(new QLineEdit(telemetryFrame_), Indexed("Text1", i), ValuePlace(i));
        valueBoxes_[i]->setReadOnly(true);
        // Eighteen boxes on the Tab road would bury the scroll bar; a click
        // still selects a value for copying.
        valueBoxes_[i]->setFocusPolicy(Qt::ClickFocus);
        valueBoxes_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetColour(valueBoxes_[i], QPalette::Base, kValueBoxBackground);
        unitLabels_[i] = Place(new QLabel(telemetryFrame_), Indexed("Label2", i), UnitPlace(i));
    }
    connect(options, &QButtonGroup::idToggled, this, &Form1::ChannelOptionToggled);
}

void Form1::ChannelOptionToggled(int channel, bool on)
{
    if (on)
        SelectChannel(channel);
}

void Form1::InitChannels()
{
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        channelNames_[i]->setText(FromView(Channels[i].Name));
        unitLabels_[i]->setText(FromView(Channels[i].Unit));
    }
    // Only the first four boxes: the others keep the record they showed.
    for (std::size_t i = 0; i < 4; ++i)
        valueBoxes_[i]->clear();
}

void Form1::ShowCounter()
{
    counter_->setText(QStringLiteral("#%1 / %2").arg(recordScroll_->value()).arg(store_.FrameCount()));
}

void Form1::RecordScrolled(int value)
{
    ShowCounter();
    if (value > 0)
        ShowFrame(value);
}

void Form1::ShowFrame(int record)
{
    if (record < 1 || record > kFrameCapacity)
        return;
    const FrameRecord& frame = store_.Frames(record);
    rawLine_->setText(RawLineHead(frame.Raw, rawLine_->fontMetrics(), rawLine_->width()));
    frameTime_->setText(RecordTimeText(frame, QLocale()));
    for (QLabel* label : flagLabels_)
        label->clear();
    chart_->MarkRecord(record <= store_.FrameCount() ? record : 0);

    const bool readings = HoldsReadings(frame);
    const QLocale locale;
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const double value = frame.Values[i];
        valueBoxes_[i]->setText(readings ? ValueText(i, value, locale) : QString());
        if (readings && CarriesStatusFlags(i) && selectedChannel_ == static_cast<int>(i))
            ShowStatusFlags(static_cast<int>(i), IntegerPart(value));
    }
}

void Form1::ShowStatusFlags(int channel, int value)
{
    const StatusFlagTable* table = StatusFlagsOf(static_cast<std::size_t>(channel));
    if (table == nullptr)
        return;
    for (int bit = kStatusBits - 1; bit >= 0; --bit) {
        if ((*table)[static_cast<std::size_t>(bit)].Used())
            flagLabels_[static_cast<std::size_t>(bit)]->setText(FromView(StatusFlagText(*table, bit, value)));
    }
}

void Form1::SelectChannel(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(kChannelCount))
        return;
    QRadioButton* option = channelOptions_[static_cast<std::size_t>(channel)];
    if (!option->isChecked()) {
        // Switching the button on is the click: its toggle comes back here,
        // and the group switches every other button off.
        option->setChecked(true);
        return;
    }
    selectedChannel_ = channel;
    for (QLineEdit* box : valueBoxes_)
        SetColour(box, QPalette::Base, kValueBoxBackground);
    SetColour(valueBoxes_[static_cast<std::size_t>(channel)], QPalette::Base, kSelectedValueBoxBackground);
    ShowChannelHistory(channel);
}

void Form1::ShowChannelHistory(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(kChannelCount))
        return;
    const auto index = static_cast<std::size_t>(channel);
    chartBox_->setTitle(QString::fromStdString(ChannelCaption(index)));

    RecordSeries series;
    series.reserve(static_cast<std::size_t>(std::max<int>(0, store_.FrameCount())));
    for (int record = 1; record <= store_.FrameCount(); ++record) {
        const FrameRecord& frame = store_.Frames(record);
        series.push_back(HoldsReadings(frame) ? std::optional<double>(frame.Values[index]) : std::nullopt);
    }
    // A status byte keeps one scale whatever the records hold.
    std::optional<ValueAxisScale> scale;
    if (CarriesStatusFlags(index))
        scale = kStatusByteScale;
    chart_->ShowSeries(series, FromView(Channels[index].Unit), scale);
}

void Form1::RefreshAfterLoad()
{
    recordScroll_->setEnabled(true);
    busy_.Restore();
    ShowCounter();
    // The minimum stays 1 even for an empty input, so the view never asks for
    // record 0. Moving the value here runs RecordScrolled at once.
    recordScroll_->setMaximum(std::max<int>(1, store_.FrameCount()));
    ShowFrame(recordScroll_->value());
    // Switching the button on is a click only when it was off (SelectChannel
    // then runs inside this call); the chart is filled again either way.
    channelOptions_[1]->setChecked(true);
    ShowChannelHistory(1);
}

void Form1::InputBoxChanged()
{
    // Only heard lines turn the page: any other change of the box is read as
    // a paste is, from its first line.
    if (!appendingHeard_)
        recordsFrom_ = 0;
    // One conversion per keystroke, of no more lines than the store keeps.
    const InputBoxText box = ReadInputBox(*inputBox_->document(), kFrameCapacity, recordsFrom_);
    PasteSummary summary = ParsePastedText(store_, std::string_view(box.Utf8.constData(), box.Utf8.size()));
    summary.TotalLines += box.LinesBeyond;
    // The box is what was loaded now, not the log opened before it.
    StopLineCount();
    exportLogPath_.clear();
    anythingLoaded_ = true;
    RefreshAfterLoad();
    if (recordsFrom_ > 0)
        ShowMessage(HeardPageMessage(recordsFrom_ + 1, recordsFrom_ + static_cast<int>(store_.FrameCount())));
    else
        ShowMessage(PasteMessage(summary));
}

QString Form1::ChooseLogPath()
{
    return chooser_ ? chooser_(this, lastLogFolder_) : QString();
}

void Form1::OpenLogCommand()
{
    OpenLog(ChooseLogPath());
}

void Form1::OpenLog(const QString& path)
{
    // What the last load reported no longer holds once another is chosen.
    StopLineCount();
    ShowMessage({});
    InitChannels();
    logPath_->setText(path);
    if (path.isEmpty())
        return;
    lastLogFolder_ = QFileInfo(path).absolutePath();
    LoadLogFile(path);
}

void Form1::LoadLogFile(const QString& path)
{
    busy_.Show();
    const auto restore = qScopeGuard([this] { busy_.Restore(); });
    // Only as far as the store's room: counting the rest of a huge log would
    // hold the window for as long as the read takes.
    const LogLoadResult result = LoadLogHead(store_, NativePath(path));
    // A log that could not be opened left the store as it was: nothing to redraw.
    if (result.Read != LogReadOutcome::CannotOpen) {
        exportLogPath_ = path;
        anythingLoaded_ = true;
        RefreshAfterLoad();
    }
    ShowMessage(LogMessage(path, result));
    if (result.MoreLinesFollow && result.Read == LogReadOutcome::Read)
        StartLineCount(path, result);
}

void Form1::StartLineCount(const QString& path, const LogLoadResult& head)
{
    countStop_ = std::stop_source();
    countedPath_ = path;
    countedHead_ = head;
    counting_ = true;
    count_->setFuture(QtConcurrent::run(
        [file = NativePath(path), stop = countStop_.get_token()] { return CountLogLines(file, stop); }));
}

void Form1::StopLineCount()
{
    if (!counting_)
        return;
    // It stops within a buffer's read; its result is no longer wanted.
    countStop_.request_stop();
    count_->waitForFinished();
    counting_ = false;
}

void Form1::LineCountDone()
{
    // A count that was stopped, or one whose finish arrives after a newer
    // count began, says nothing about the log on show.
    if (!counting_ || countStop_.stop_requested() || !count_->isFinished() || count_->future().resultCount() == 0)
        return;
    counting_ = false;
    const LogLineCount count = count_->result();
    if (count.Error)
        return; // the notice keeps saying "more than 100"
    LogLoadResult counted = countedHead_;
    counted.TotalLines = count.TotalLines;
    counted.MoreLinesFollow = false;
    ShowMessage(LogMessage(countedPath_, counted));
}

void Form1::ExportCommand()
{
    if (exporting_) {
        ShowMessage(ExportBusyMessage(exportTarget_.Path));
        return;
    }
    if (!anythingLoaded_) {
        ShowMessage({tr("Nothing to export: paste beacon lines or open a log first."), {}});
        return;
    }
    const QString folder = lastLogFolder_;
    const std::optional<ExportTarget> target = exportChooser_ ? exportChooser_(this, folder) : std::nullopt;
    if (!target || target->Path.isEmpty())
        return;
    exportTarget_ = *target;
    exportedLogPath_ = exportLogPath_;
    exporter::ExportSource source;
    if (!exportLogPath_.isEmpty())
        source = exporter::LogFileSource{NativePath(exportLogPath_)};
    // The thread gets its own copy of the box's text: the user may type on.
    QByteArray text = exportLogPath_.isEmpty() ? inputBox_->toPlainText().toUtf8() : QByteArray();
    ShowMessage(ExportRunningMessage(target->Path));
    busy_.Show();
    exporting_ = true;
    export_->setFuture(QtConcurrent::run([source, text = std::move(text), format = target->Format,
                                          path = NativePath(target->Path)]() mutable {
        if (std::holds_alternative<exporter::PastedTextSource>(source))
            source = exporter::PastedTextSource{std::string_view(text.constData(), static_cast<std::size_t>(text.size()))};
        return exporter::ExportToFile(source, format, path);
    }));
}

void Form1::ExportDone()
{
    exporting_ = false;
    busy_.Restore();
    ShowMessage(ExportMessage(exportTarget_.Path, exportedLogPath_, export_->result()));
}

void Form1::ShowMessage(const StripMessage& message)
{
    message_ = message;
    messageStrip_->setToolTip(message.Text);
    FitMessageToStrip();
}

void Form1::FitMessageToStrip()
{
    // Before the first layout the strip has no width yet: the client area's
    // width is what it will get.
    const int width = messageStrip_->width() > 0 && isVisible() ? messageStrip_->contentsRect().width()
                                                                  : client_->width() - 8;
    messageStrip_->setText(FitMessage(message_, messageStrip_->fontMetrics(), width));
}

void Form1::ShowInfo()
{
    if (!info_) {
        info_ = new InfoDialog(this);
        info_->move(geometry().center() - info_->rect().center());
    }
    info_->show();
    info_->raise();
    info_->activateWindow();
}

void Form1::Exit()
{
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void Form1::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedLogPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event)
{
    const QString path = DroppedLogPath(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    OpenLog(path);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // The status bar lays the strip out after a message may already be set:
    // a message shortened for a narrower strip is shortened again to fit.
    if (watched == messageStrip_ && event->type() == QEvent::Resize)
        FitMessageToStrip();
    // A file dropped on the input box opens as a log rather than pasting its name.
    if (watched == inputBox_->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!DroppedLogPath(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!DroppedLogPath(drop->mimeData()).isEmpty()) {
                dropEvent(drop);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace vornak::window
