#pragma once

#include <QString>

#include <string_view>

namespace vornak::window {

// Core texts are UTF-8 bytes in string views; the widgets want QStrings.
inline QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace vornak::window
