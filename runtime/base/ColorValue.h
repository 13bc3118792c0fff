// SPDX-License-Identifier: MIT
// Colour values as the window definitions write them: &H00BBGGRR, or &H800000xx
// for the system colour with index xx.
#pragma once

#include <cstdint>

// Only the conversions speak of the toolkit's colours, and their callers draw: the rooms that
// only throw the runtime's error (files) need no more of Qt than its core.
class QColor;

namespace base {

using ColorValue = std::uint32_t;

namespace SystemColor {
inline constexpr ColorValue ScrollBars = 0x80000000;
inline constexpr ColorValue WindowBackground = 0x80000005;
inline constexpr ColorValue WindowText = 0x80000008;
inline constexpr ColorValue ButtonFace = 0x8000000F;
inline constexpr ColorValue ButtonText = 0x80000012;
} // namespace SystemColor

// The QColor a colour value stands for, system colours taken from the application palette.
QColor toQColor(ColorValue value);

// The explicit colour value (&H00BBGGRR) of a QColor.
ColorValue fromQColor(const QColor &color);

} // namespace base
