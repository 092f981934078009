#pragma once

#include <QString>

#include <string_view>

class QFontMetrics;

namespace vornak::window {

// The head of a record's raw line that fits `width` pixels, elided at the end.
// A pasted line may run to a megabyte; only its head is ever laid out.
QString RawLineHead(std::string_view raw, const QFontMetrics& metrics, int width);

} // namespace vornak::window
