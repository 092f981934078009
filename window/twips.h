#pragma once

#include <QRect>

namespace vornak::window {

// The window was laid out in twips; at the usual 96 dots per inch one pixel
// is 15 twips.
inline constexpr int kTwipsPerPixel = 15;

struct TwipRect {
    int Left;
    int Top;
    int Width;
    int Height;
};

constexpr int ToPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr QRect ToPixels(TwipRect r)
{
    return QRect(ToPixels(r.Left), ToPixels(r.Top), ToPixels(r.Width), ToPixels(r.Height));
}

} // namespace vornak::window
