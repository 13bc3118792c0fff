// SPDX-License-Identifier: MIT
// A line drawn on its container's surface; it takes no mouse input.
#include "Line.h"

#include "base/Twips.h"

#include <QPainter>

namespace controls {

Line::Line(const core::ControlDef &definition, QWidget *parent)
    : QWidget(parent), line_(base::twipsToPixels(definition.left), base::twipsToPixels(definition.top),
                             base::twipsToPixels(definition.width), base::twipsToPixels(definition.height)),
      color_(definition.foreColor.value_or(base::SystemColor::WindowText))
{
    setAttribute(Qt::WA_TransparentForMouseEvents); // the surface beneath gets the mouse
    setFocusPolicy(Qt::NoFocus);
    // The widget covers the line's end points, both included.
    setGeometry(QRect(line_.p1(), line_.p2()).normalized());
}

void Line::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    const QLine local = line_.translated(-pos());
    // One pixel of the layout wide, so under high-DPI scaling it thickens with everything
    // else; level and upright lines fill exactly the pixels between their end points.
    if (local.dx() == 0 || local.dy() == 0) {
        painter.fillRect(QRect(local.p1(), local.p2()).normalized(), base::toQColor(color_));
        return;
    }
    painter.setPen(QPen(base::toQColor(color_), 1.0, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(local);
}

} // namespace controls
