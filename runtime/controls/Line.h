// SPDX-License-Identifier: MIT
// A line drawn on its container's surface; it takes no mouse input.
#pragma once

#include "base/ColorValue.h"
#include "core/FormDefinition.h"

#include <QLine>
#include <QWidget>

namespace controls {

class Line : public QWidget {
    Q_OBJECT

public:
    Line(const core::ControlDef &definition, QWidget *parent);

    // The end points in the container's pixels.
    QLine endPoints() const noexcept { return line_; }
    base::ColorValue BorderColor() const noexcept { return color_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLine line_;
    base::ColorValue color_;
};

} // namespace controls
