#pragma once

#include "twips.h"

#include <QFont>

#include <vector>

class QWidget;

namespace vornak::window {

// A font of the layout as drawn: the face, its size at scale 1, bold or not.
struct LayoutFont {
    enum class Face { Sans, Mono };
    Face Family = Face::Sans;
    double Points = 8.25; // the plain face of the window's layout
    bool Bold = false;

    // The font at `scale`: fonts shrink with the places they sit in.
    QFont At(double scale) const;
};

// Controls placed in twips, each with its font, that can be laid out again at
// any scale with their proportions unchanged.
class ScaledLayout {
public:
    void Add(QWidget* widget, TwipRect place, LayoutFont font);
    void Apply(double scale) const;

private:
    struct Placement {
        QWidget* Widget;
        TwipRect Place;
        LayoutFont Font;
    };
    std::vector<Placement> placements_;
};

} // namespace vornak::window
