/*
 * Fills a small window with labels, a framed version line and a picture at fixed places, converted
 * from twips to pixels. The constructor does all the work: AddLabel() gives a label the common
 * small font, AddAddress() adds an underline and a colour, and labels that differ are changed
 * afterwards. No layout manager is used, so overlapping widgets stack in the order they are
 * created.
 */
#include "info_dialog.h"

#include "input/program_identity.h"
#include "program_version.h"
#include "qt_text.h"
#include "info_dialog_layout.h"
#include "window_colours.h"
#include "window_fonts.h"

#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace vornak::window {
namespace {

QLabel* AddLabel(QWidget* parent, const char* name, TwipRect place, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(ToPixels(place));
    label->setFont(SansFont(kInfoPoints));
    return label;
}

QLabel* AddAddress(QWidget* parent, const char* name, TwipRect place, std::string_view address)
{
    QLabel* label = AddLabel(parent, name, place, FromView(address));
    // font() gives a copy, so the underlined font has to be set back on the label.
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    SetColour(label, QPalette::WindowText, kInfoAddressText);
    return label;
}

} // namespace

QString VersionLine()
{
    return QStringLiteral("Version ") + FromView(kProgramVersion) + QStringLiteral("    (") +
           FromView(kReleaseDate) + QLatin1Char(')');
}

InfoDialog::InfoDialog(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowIcon(QIcon(FromView(kIconResourcePath)));
    setFont(SansFont(kInfoPoints));
    resize(ToPixels(kInfoClientArea).size());
    setAutoFillBackground(true);
    SetColour(this, QPalette::Window, kInfoBackground);

    QLabel* title = AddLabel(this, "Label1", kInfoTitlePlace, FromView(kProgramTitle));
    title->setFont(SansFont(kInfoBannerPoints, true));
    SetColour(title, QPalette::WindowText, kInfoTitleText);

    AddLabel(this, "Label3", kInfoCreditPlace, FromView(kAuthorCredit));
    QLabel* call = AddLabel(this, "Label8", kInfoCallPlace, FromView(kAuthorCall));
    call->setFont(SansFont(kInfoPoints, true));
    SetColour(call, QPalette::WindowText, kInfoCallText);

    // The banner spans 3360 to 3360 + 3495 = 6855 twips, past the picture's left edge at 5520. The
    // picture is created later and would cover that part, hence the raise at the end.
    QLabel* beta = AddLabel(this, "BETA", kInfoBetaPlace, QStringLiteral("BETA (only Safemode)"));
    beta->setFont(SansFont(kInfoBannerPoints, true));
    beta->setFrameShape(QFrame::Box);
    beta->setAlignment(Qt::AlignCenter);
    // A child label does not fill its background by default; without this the Window colour set
    // below would not show.
    beta->setAutoFillBackground(true);
    SetColour(beta, QPalette::WindowText, kInfoBetaText);
    SetColour(beta, QPalette::Window, kInfoBetaBackground);

    auto* versionFrame = new QGroupBox(this);
    versionFrame->setObjectName(QStringLiteral("Frame1"));
    versionFrame->setGeometry(ToPixels(kInfoVersionFramePlace));
    // The label is a child of the frame, so its place counts from the frame's corner: 120, 240
    // inside a frame at 120, 1560 is 240, 1800 in the window.
    QLabel* version = AddLabel(versionFrame, "Label2", kInfoVersionPlace, VersionLine());
    version->setAlignment(Qt::AlignCenter);

    AddLabel(this, "Label6", kInfoHomePageCaptionPlace, QStringLiteral("Homepage:"));
    AddAddress(this, "Label4", kInfoHomePagePlace, kHomePage);
    AddLabel(this, "Label7", kInfoEmailCaptionPlace, QStringLiteral("e-mail:"));
    AddAddress(this, "Label5", kInfoEmailPlace, kEmailAddress);

    // The picture keeps its own 200 x 200 pixels: never stretched.
    QLabel* picture = AddLabel(this, "Image1", kInfoPicturePlace, {});
    picture->setPixmap(QPixmap(QStringLiteral(":/vornak/satellite_picture.png")));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The banner reaches into the picture's square; it stays readable on top.
    beta->raise();
}

} // namespace vornak::window
