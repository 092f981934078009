#pragma once

#include <QRect>
#include <QSize>

namespace vornak::window {

// Where a second window goes beside the main one, both given with their
// frames (title bar and borders).
struct PairPlacement {
    QRect Main;   // the main window, moved only as far as the second needs
    QRect Second; // sized between its minimum and its preferred size
};

// Both windows wholly within `available`, overlapping as little as it
// allows: side by side (or one above the other) where they fit, the second
// narrowed towards its minimum first and the main window moved only as far
// as needed; where they cannot help overlapping, at opposite edges with the
// second at its minimum. `main` must fit `available` itself.
PairPlacement PlaceBeside(const QRect& available, const QRect& main, QSize preferred, QSize minimum);

} // namespace vornak::window
