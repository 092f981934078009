#pragma once

#include <QRect>

#include <cmath>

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

// `scale` shrinks the whole layout on a screen too small for it (1 = as drawn).
inline int ToPixels(int twips, double scale = 1.0)
{
    return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

inline QRect ToPixels(TwipRect r, double scale = 1.0)
{
    return QRect(ToPixels(r.Left, scale), ToPixels(r.Top, scale), ToPixels(r.Width, scale),
                 ToPixels(r.Height, scale));
}

} // namespace vornak::window
