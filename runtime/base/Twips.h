// SPDX-License-Identifier: MIT
// Window definitions are written in twips; Qt works in device-independent pixels.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace base {

inline constexpr int kTwipsPerPixel = 15; // 1440 twips an inch at 96 dpi

constexpr int twipsToPixels(int twips)
{
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

inline QRect twipsToPixels(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

inline QSize twipsToPixels(QSize twips)
{
    return {twipsToPixels(twips.width()), twipsToPixels(twips.height())};
}

} // namespace base
