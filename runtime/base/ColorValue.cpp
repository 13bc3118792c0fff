// SPDX-License-Identifier: MIT
// Colour values as the window definitions write them.
#include "ColorValue.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace base {

namespace {
// Converts between packed colour values, red in the lowest byte, and QColor. A set top bit sends
// toQColor to the application palette, with the low byte as index; fromQColor only writes explicit
// values, so a system colour comes back as the fixed colour it had at that moment.
constexpr ColorValue kSystemBit = 0x80000000;

QColor systemColor(unsigned index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 0x00: // scroll bars: a light grey, as classic desktops draw them
        return palette.color(QPalette::Active, QPalette::Midlight).darker(110);
    case 0x05:
        return palette.color(QPalette::Active, QPalette::Base);
    case 0x08:
        return palette.color(QPalette::Active, QPalette::WindowText);
    case 0x0F:
        return palette.color(QPalette::Active, QPalette::Button);
    case 0x12:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    // An index without a case of its own gets the window colour instead of an error.
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}
} // namespace

QColor toQColor(ColorValue value)
{
    if (value & kSystemBit)
        return systemColor(value & 0xFFu);
    // For example, 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

ColorValue fromQColor(const QColor &color)
{
    // Alpha is dropped here.
    const QColor rgb = color.toRgb();
    return ColorValue(rgb.red()) | (ColorValue(rgb.green()) << 8) | (ColorValue(rgb.blue()) << 16);
}

} // namespace base
