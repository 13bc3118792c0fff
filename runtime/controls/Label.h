// SPDX-License-Identifier: MIT
// A label: text on an opaque background, drawn on its container's surface.
#pragma once

#include "ClickTracker.h"
#include "base/ColorValue.h"
#include "core/FormDefinition.h"

#include <QLabel>

namespace forms {

class Label : public QLabel {
    Q_OBJECT

public:
    Label(const ControlDef &definition, QWidget *parent);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    ColorValue ForeColor() const noexcept { return foreColor_; }
    void setForeColor(ColorValue color);
    ColorValue BackColor() const noexcept { return backColor_; }
    void setBackColor(ColorValue color);

signals:
    void Click();
    // The second press of a double click, which raises no second Click.
    void DblClick();
    void MouseMove();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    ColorValue foreColor_;
    ColorValue backColor_;
    ClickTracker click_;
};

} // namespace forms
