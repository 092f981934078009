/*
 * Builds a new sans or monospaced font on each call from a preferred family, a generic fallback
 * and a style hint.
 */
#include "window_fonts.h"

#include <QStringList>

namespace vornak::window {

QFont SansFont(double pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    // Takes fractional sizes, which an integer setPointSize would lose; the size must be above
    // zero.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont MonoFont(double pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Set, not inherited: the window's own face is bold.
    font.setBold(false);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace vornak::window
