// SPDX-License-Identifier: MIT
// A colour property of a window or a control (BackColor, ForeColor), as the widget's palette
// holds it.
#pragma once

#include "base/ColorValue.h"

#include <QPalette>

class QWidget;

namespace controls {

class PaletteColor {
public:
    // Gives `role` of `widget`'s palette the colour `color` stands for, the rest kept as it is.
    static void set(QWidget &widget, QPalette::ColorRole role, base::ColorValue color);
};

} // namespace controls
