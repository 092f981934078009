#pragma once

#include <QFont>

namespace vornak::window {

// Liberation Sans and Liberation Mono keep the metrics the layout was drawn
// for; when they are missing the system's sans-serif and monospace stand in.
QFont SansFont(double pointSize, bool bold = false);
QFont MonoFont(double pointSize);

} // namespace vornak::window
