#include "info_dialog.h"

#include "input/companion_file.h"
#include "program_version.h"
#include "qt_text.h"
#include "twips.h"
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
    label->setFont(SansFont(8.25));
    return label;
}

QLabel* AddAddress(QWidget* parent, const char* name, TwipRect place, std::string_view address)
{
    QLabel* label = AddLabel(parent, name, place, FromView(address));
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
    setWindowIcon(QIcon(QStringLiteral(":/vornak/satellite_icon.png")));
    setFont(SansFont(8.25));
    resize(ToPixels(TwipRect{0, 0, 8685, 3315}).size());
    setAutoFillBackground(true);
    SetColour(this, QPalette::Window, kInfoBackground);

    QLabel* title = AddLabel(this, "Label1", {120, 240, 5295, 375}, FromView(kProgramTitle));
    title->setFont(SansFont(13.5, true));
    SetColour(title, QPalette::WindowText, kInfoTitleText);

    AddLabel(this, "Label3", {120, 840, 3255, 255}, FromView(kAuthorCredit));
    QLabel* call = AddLabel(this, "Label8", {120, 1200, 735, 255}, QStringLiteral("QF2HV"));
    call->setFont(SansFont(8.25, true));
    SetColour(call, QPalette::WindowText, std::uint32_t{0x000000});

    QLabel* beta = AddLabel(this, "BETA", {3360, 1320, 3495, 495}, QStringLiteral("BETA (only Safemode)"));
    beta->setFont(SansFont(13.5, true));
    beta->setFrameShape(QFrame::Box);
    beta->setAlignment(Qt::AlignCenter);
    beta->setAutoFillBackground(true);
    SetColour(beta, QPalette::WindowText, kInfoBetaText);
    SetColour(beta, QPalette::Window, kInfoBetaBackground);

    auto* versionFrame = new QGroupBox(this);
    versionFrame->setObjectName(QStringLiteral("Frame1"));
    versionFrame->setGeometry(ToPixels(TwipRect{120, 1560, 3135, 615}));
    QLabel* version = AddLabel(versionFrame, "Label2", {120, 240, 2895, 255}, VersionLine());
    version->setAlignment(Qt::AlignCenter);

    AddLabel(this, "Label6", {120, 2280, 855, 255}, QStringLiteral("Homepage:"));
    AddAddress(this, "Label4", {1080, 2280, 1815, 255}, kHomePage);
    AddLabel(this, "Label7", {120, 2640, 615, 255}, QStringLiteral("e-mail:"));
    AddAddress(this, "Label5", {1080, 2640, 1815, 255}, kEmailAddress);

    // The picture keeps its own 200 x 200 pixels: never stretched.
    QLabel* picture = AddLabel(this, "Image1", {5520, 120, 3000, 3000}, {});
    picture->setPixmap(QPixmap(QStringLiteral(":/vornak/satellite_picture.png")));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The banner reaches into the picture's square; it stays readable on top.
    beta->raise();
}

} // namespace vornak::window
