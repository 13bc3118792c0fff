// SPDX-License-Identifier: MIT
// The focus rectangle the lists draw: a dotted frame of alternate pixels around the entry
// or field that has the keyboard focus, as the classic desktop draws it.
#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace controls {

class FocusFrame {
public:
    // Draws the frame just inside `rect`, in `color`.
    static void draw(QPainter &painter, const QRect &rect, const QColor &color);
};

} // namespace controls
