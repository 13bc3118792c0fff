// SPDX-License-Identifier: MIT
// The focus rectangle the lists draw: a dotted frame of alternate pixels around the entry
// or field that has the keyboard focus, as the classic desktop draws it.
#include "FocusFrame.h"

#include <QPainter>

namespace controls {

void FocusFrame::draw(QPainter &painter, const QRect &rect, const QColor &color)
{
    if (rect.width() < 2 || rect.height() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One layout pixel on, one off: under high-DPI scaling the dots grow with everything else.
    QPen pen(color, 1.0, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({1.0, 1.0});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace controls
