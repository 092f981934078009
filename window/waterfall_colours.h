#pragma once

#include <QColor>

namespace vornak::window {

// The waterfall's marks, shared with its legend.
inline const QColor kTrackedToneColour(255, 40, 200);
inline const QColor kSureColour(60, 220, 90);
inline const QColor kDoubtfulColour(240, 170, 30);

} // namespace vornak::window
