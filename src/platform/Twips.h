#pragma once

#include <QColor>
#include <cmath>

// Sizes and places of the windows are kept in twips; the screen counts pixels at 15 twips a pixel.
namespace Twips {
inline constexpr double perPixel = 15.0;
inline int toPixels(double twips) { return static_cast<int>(std::lround(twips / perPixel)); }
inline double fromPixels(int pixels) { return pixels * perPixel; }
} // namespace Twips

// A colour written as the forms package writes it: &H00BBGGRR.
inline QColor vbColor(unsigned long bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}
