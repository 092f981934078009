#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <cstdint>

namespace vornak::window {

// Colours are written the way the layout gives them: 00BBGGRR.
inline QColor BgrColour(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

inline void SetColour(QWidget* widget, QPalette::ColorRole role, std::uint32_t bgr)
{
    SetColour(widget, role, BgrColour(bgr));
}

inline constexpr std::uint32_t kInputBoxBackground = 0xF0F0F0;
inline constexpr std::uint32_t kRawLineText = 0x808080;
inline constexpr std::uint32_t kValueBoxBackground = 0xFFFFFF;
inline constexpr std::uint32_t kSelectedValueBoxBackground = 0xC0FFFF; // light yellow
inline constexpr std::uint32_t kInfoBackground = 0xE0E0E0;
inline constexpr std::uint32_t kInfoTitleText = 0x004000; // dark green
inline constexpr std::uint32_t kInfoBetaText = 0x0000FF;  // red
inline constexpr std::uint32_t kInfoBetaBackground = 0xFFFFFF;
inline constexpr std::uint32_t kInfoAddressText = 0xFF0000; // blue

} // namespace vornak::window
