/*
 * Remembers widgets with their unscaled places and fonts and sets them all for a given scale,
 * working from the stored values so that repeated calls add up no rounding.
 */
#include "scaled_layout.h"

#include "window_fonts.h"

#include <QWidget>

namespace vornak::window {

QFont LayoutFont::At(double scale) const
{
    const double points = Points * scale;
    return Family == Face::Mono ? MonoFont(points) : SansFont(points, Bold);
}

void ScaledLayout::Add(QWidget* widget, TwipRect place, LayoutFont font)
{
    // Only the pointer is kept, so the widget must still exist at each later Apply.
    placements_.push_back({widget, place, font});
}

void ScaledLayout::Apply(double scale) const
{
    for (const Placement& placement : placements_) {
        placement.Widget->setGeometry(ToPixels(placement.Place, scale));
        placement.Widget->setFont(placement.Font.At(scale));
    }
}

} // namespace vornak::window
