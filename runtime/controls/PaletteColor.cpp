// SPDX-License-Identifier: MIT
// A colour property of a window or a control, as the widget's palette holds it.
#include "PaletteColor.h"

#include <QColor>
#include <QWidget>

namespace controls {

void PaletteColor::set(QWidget &widget, QPalette::ColorRole role, base::ColorValue color)
{
    QPalette palette = widget.palette();
    palette.setColor(role, base::toQColor(color));
    widget.setPalette(palette);
}

} // namespace controls
