#include "form1.h"

#include "channel_chart.h"
#include "dropped_log.h"
#include "form1_layout.h"
#include "info_dialog.h"
#include "input_box_text.h"
#include "input/log_file.h"
#include "input/pasted_text.h"
#include "load_messages.h"
#include "qt_text.h"
#include "raw_line_text.h"
#include "status_flags.h"
#include "value_text.h"
#include "window_colours.h"
#include "window_fonts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>

#include <algorithm>
#include <climits>

namespace vornak::window {
namespace {

const QString kCaption = QStringLiteral("Vornak-1 CW Telemetry Decoder (QF2HV)");
const QString kIconPath = QStringLiteral(":/vornak/satellite_icon.png");

// Two pairs of description and pattern; the first description really has one
// closing parenthesis fewer than it opens.
const QString kLogFilters = QStringLiteral("Log Files (Text Files (*.txt);;All Files (*.*)");

QString Indexed(const char* name, std::size_t index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

template <typename Widget>
Widget* Place(Widget* widget, const QString& name, TwipRect place, const QFont& font)
{
    widget->setObjectName(name);
    widget->setGeometry(ToPixels(place));
    widget->setFont(font);
    return widget;
}

// A borderless text box on the button face, as in the strip at the bottom.
void MakeStripBox(QLineEdit* box)
{
    box->setFrame(false);
    SetColour(box, QPalette::Base, box->palette().color(QPalette::Window));
}

QString DefaultLogPathChooser(QWidget* parent)
{
    QString filter = kLogFilters.section(QStringLiteral(";;"), 0, 0);
    return QFileDialog::getOpenFileName(parent, QObject::tr("Open"), QString(), kLogFilters, &filter);
}

} // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
    , chooser_(&DefaultLogPathChooser)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setWindowIcon(QIcon(kIconPath));
    // Only the close box: the layout is drawn for one size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansFont(9.75, true));
    setAcceptDrops(true);

    BuildMenus();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(ToPixels(kClientArea).size());
    setCentralWidget(client);
    BuildControls(client);

    // Messages about a load (lines left out, files that failed) go here, plainly,
    // so that nothing interrupts typing.
    message_ = new QLabel(statusBar());
    message_->setObjectName(QStringLiteral("LoadMessage"));
    message_->setFont(SansFont(8.25));
    message_->setTextFormat(Qt::PlainText);
    message_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(message_, 1);
    statusBar()->setSizeGripEnabled(false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    InitChannels();
    text8_->setFocus();
}

Form1::~Form1() = default;

void Form1::SetLogPathChooser(LogPathChooser chooser)
{
    chooser_ = std::move(chooser);
}

void Form1::BuildMenus()
{
    menuBar()->setFont(SansFont(9.0));
    QMenu* file = menuBar()->addMenu(tr("File"));
    file->setObjectName(QStringLiteral("MnuFile"));
    file->setFont(SansFont(9.0));

    QAction* open = file->addAction(tr("Open"));
    open->setObjectName(QStringLiteral("MenuFileOpen"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, &Form1::OpenLogCommand);
    BuildAudioMenuItems(file);

    QAction* exit = file->addAction(tr("Exit"));
    exit->setObjectName(QStringLiteral("MenuFileExit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &Form1::Exit);

    // Info acts on a click of the menu bar item itself; it has no items.
    QAction* info = menuBar()->addAction(tr("Info"));
    info->setObjectName(QStringLiteral("MnuInfo"));
    connect(info, &QAction::triggered, this, &Form1::ShowInfo);
}

void Form1::BuildControls(QWidget* client)
{
    const QFont plain = SansFont(8.25);

    text8_ = Place(new QPlainTextEdit(client), QStringLiteral("Text8"), kText8, MonoFont(9.0));
    text8_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetColour(text8_, QPalette::Base, kInputBoxBackground);
    text8_->viewport()->installEventFilter(this);
    connect(text8_, &QPlainTextEdit::textChanged, this, &Form1::Text8Change);

    frame2_ = Place(new QGroupBox(tr("Telemetry"), client), QStringLiteral("Frame2"), kFrame2, SansFont(8.25, true));
    BuildChannelRows();
    for (int bit = 0; bit < kStatusBits; ++bit) {
        label3_[static_cast<std::size_t>(bit)] =
            Place(new QLabel(frame2_), Indexed("Label3", static_cast<std::size_t>(bit)), FlagPlace(bit), plain);
    }
    label4_ = Place(new QLabel(frame2_), QStringLiteral("Label4"), kLabel4, plain);
    SetColour(label4_, QPalette::WindowText, kRawLineText);
    label5_ = Place(new QLabel(frame2_), QStringLiteral("Label5"), kLabel5, SansFont(12.0, true));
    // Received text is shown as it came: "<b>" in a line is not markup.
    for (QLabel* label : {label4_, label5_})
        label->setTextFormat(Qt::PlainText);

    frame1_ = Place(new QGroupBox(client), QStringLiteral("Frame1"), kFrame1, SansFont(9.75, true));
    chart_ = Place(new ChannelChart(frame1_), QStringLiteral("MSChart1"), kMSChart1, plain);
    chart_->setToolTip(tr("graphical value"));
    // A log dropped anywhere on the window opens it: these would take the drop
    // for themselves (the path box would paste the file's address).
    for (QWidget* widget : std::initializer_list<QWidget*>{chart_, chart_->viewport()})
        widget->setAcceptDrops(false);

    text7_ = Place(new QLineEdit(client), QStringLiteral("Text7"), kText7, plain);
    MakeStripBox(text7_);
    text7_->setAcceptDrops(false);
    text2_ = Place(new QLineEdit(client), QStringLiteral("Text2"), kText2, plain);
    MakeStripBox(text2_);
    text2_->setReadOnly(true);
    text2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetColour(text2_, QPalette::Text, QApplication::palette().color(QPalette::WindowText));

    hScroll1_ = Place(new QScrollBar(Qt::Horizontal, client), QStringLiteral("HScroll1"), kHScroll1, plain);
    hScroll1_->setRange(1, SHRT_MAX);
    hScroll1_->setValue(1);
    hScroll1_->setSingleStep(1);
    hScroll1_->setPageStep(1);
    hScroll1_->setEnabled(false);
    connect(hScroll1_, &QScrollBar::valueChanged, this, &Form1::HScroll1Change);
}

void Form1::BuildChannelRows()
{
    const QFont plain = SansFont(8.25);
    auto* options = new QButtonGroup(frame2_);
    options->setExclusive(true);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const RowColumn& column = ColumnOf(i);
        const int top = RowTop(i);
        option1_[i] = Place(new QRadioButton(frame2_), Indexed("Option1", i),
                            {column.OptionLeft, top, kOptionWidth, kOptionHeight}, plain);
        options->addButton(option1_[i], static_cast<int>(i));
        label1_[i] = Place(new QLabel(frame2_), Indexed("Label1", i),
                           {column.NameLeft, top, kNameWidth, kNameHeight}, plain);
        text1_[i] = Place(new QLineEdit(frame2_), Indexed("Text1", i),
                          {column.ValueLeft, top, kValueWidth, kValueHeight}, plain);
        text1_[i]->setReadOnly(true);
        text1_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetColour(text1_[i], QPalette::Base, kValueBoxBackground);
        label2_[i] = Place(new QLabel(frame2_), Indexed("Label2", i),
                           {column.UnitLeft, top, kUnitWidth, kUnitHeight}, plain);
    }
    connect(options, &QButtonGroup::idToggled, this, &Form1::Option1Toggled);
}

void Form1::Option1Toggled(int channel, bool on)
{
    if (on)
        SelectChannel(channel);
}

void Form1::InitChannels()
{
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        label1_[i]->setText(FromView(Channels[i].Name));
        label2_[i]->setText(FromView(Channels[i].Unit));
    }
    // Only the first four boxes: the others keep the record they showed.
    for (std::size_t i = 0; i < 4; ++i)
        text1_[i]->clear();
}

void Form1::ShowCounter()
{
    text2_->setText(QStringLiteral("#%1 / %2").arg(hScroll1_->value()).arg(store_.FrameCount()));
}

void Form1::HScroll1Change(int value)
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
    label4_->setText(RawLineHead(frame.Raw, label4_->fontMetrics(), label4_->width()));
    label5_->setText(QString::fromLocal8Bit(frame.Time));
    for (QLabel* label : label3_)
        label->clear();

    const QLocale locale;
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        const double value = frame.Values[i];
        text1_[i]->setText(ValueText(i, value, locale));
        if (Channels[i].Display == DisplayClass::IntegerAndFlags && selectedChannel_ == static_cast<int>(i))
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
            label3_[static_cast<std::size_t>(bit)]->setText(FromView(StatusFlagText(*table, bit, value)));
    }
}

void Form1::SelectChannel(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(kChannelCount))
        return;
    QRadioButton* option = option1_[static_cast<std::size_t>(channel)];
    if (!option->isChecked()) {
        // Switching the button on is the click: its toggle comes back here,
        // and the group switches every other button off.
        option->setChecked(true);
        return;
    }
    selectedChannel_ = channel;
    for (QLineEdit* box : text1_)
        SetColour(box, QPalette::Base, kValueBoxBackground);
    SetColour(text1_[static_cast<std::size_t>(channel)], QPalette::Base, kSelectedValueBoxBackground);
    ShowChannelHistory(channel);
}

void Form1::ShowChannelHistory(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(kChannelCount))
        return;
    const auto index = static_cast<std::size_t>(channel);
    frame1_->setTitle(QString::fromStdString(ChannelCaption(index)));
    chart_->SetUnit(FromView(Channels[index].Unit));

    // Without records there is nothing to chart, and an old series under the
    // new caption would be read as this channel's values.
    const int count = store_.FrameCount();
    if (count <= 0) {
        chart_->Clear();
        return;
    }
    chart_->SetRowCount(count);
    for (int record = 1; record <= count; ++record) {
        chart_->SetCurrentRow(record);
        chart_->SetCurrentColumn(1);
        chart_->SetCellValue(store_.Frames(record).Values[index]);
        chart_->SetRowLabel(QString::number(record));
    }
    chart_->Commit();
}

void Form1::RefreshAfterLoad()
{
    hScroll1_->setEnabled(true);
    busy_.Restore();
    ShowCounter();
    // The minimum stays 1 even for an empty input, so the view never asks for
    // record 0. Moving the value here runs HScroll1Change at once.
    hScroll1_->setMaximum(std::max<int>(1, store_.FrameCount()));
    ShowFrame(hScroll1_->value());
    // Switching the button on is a click only when it was off (SelectChannel
    // then runs inside this call); the chart is filled again either way.
    option1_[1]->setChecked(true);
    ShowChannelHistory(1);
}

void Form1::Text8Change()
{
    // One conversion per keystroke, of no more lines than the store keeps.
    const InputBoxText box = ReadInputBox(*text8_->document(), kFrameCapacity);
    PasteSummary summary = ParsePastedText(store_, std::string_view(box.Utf8.constData(), box.Utf8.size()));
    summary.TotalLines += box.LinesBeyond;
    RefreshAfterLoad();
    ShowLoadMessage(PasteMessage(summary));
}

QString Form1::ChooseLogPath()
{
    return chooser_ ? chooser_(this) : QString();
}

void Form1::OpenLogCommand()
{
    OpenLog(ChooseLogPath());
}

void Form1::OpenLog(const QString& path)
{
    // What the last load reported no longer holds once another is chosen.
    ShowLoadMessage(QString());
    InitChannels();
    text7_->setText(path);
    if (!path.isEmpty())
        LoadLogFile(path);
}

void Form1::LoadLogFile(const QString& path)
{
    busy_.Show();
    const auto restore = qScopeGuard([this] { busy_.Restore(); });
    const LogLoadResult result = vornak::LoadLogFile(store_, std::filesystem::path(QFile::encodeName(path).toStdString()));
    // A log that could not be opened left the store as it was: nothing to redraw.
    if (result.Read != LogReadOutcome::CannotOpen)
        RefreshAfterLoad();
    ShowLoadMessage(LogMessage(path, result));
}

void Form1::ShowLoadMessage(const QString& message)
{
    message_->setText(message);
    message_->setToolTip(message);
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
    // A file dropped on the input box opens as a log rather than pasting its name.
    if (watched == text8_->viewport()) {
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
