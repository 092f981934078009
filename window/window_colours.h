/*
 * Recolours one palette role of a widget and holds fixed colours as plain numbers, which the
 * second overload turns into a QColor and hands to the first.
 */
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <cstdint>

namespace vornak::window {

// Colours as 0xRRGGBB.
inline void SetColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    // Changes a copy of the current palette, so the widget's other roles keep their colours; the
    // role is set for the active, inactive and disabled groups alike.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

inline void SetColour(QWidget* widget, QPalette::ColorRole role, std::uint32_t rgb)
{
    // fromRgb ignores the top byte, so 0xFFFFC0 comes out opaque: red 255, green 255, blue 192.
    SetColour(widget, role, QColor::fromRgb(static_cast<QRgb>(rgb)));
}

inline constexpr std::uint32_t kInputBoxBackground = 0xF0F0F0;
inline constexpr std::uint32_t kRawLineText = 0x808080; // grey
inline constexpr std::uint32_t kValueBoxBackground = 0xFFFFFF;
inline constexpr std::uint32_t kSelectedValueBoxBackground = 0xFFFFC0; // light yellow
inline constexpr std::uint32_t kInfoBackground = 0xE0E0E0;             // light grey
inline constexpr std::uint32_t kInfoTitleText = 0x004000;              // dark green
inline constexpr std::uint32_t kInfoCallText = 0x000000;
inline constexpr std::uint32_t kInfoBetaText = 0xFF0000; // red
inline constexpr std::uint32_t kInfoBetaBackground = 0xFFFFFF;
inline constexpr std::uint32_t kInfoAddressText = 0x0000FF; // blue

} // namespace vornak::window
