// SPDX-License-Identifier: MIT
// A picture box: a window of its own that shows its picture at natural size from its
// top-left corner (the image made for that size in device pixels), cut off at its edges, and
// can hold other controls.
#pragma once

#include "Clickable.h"
#include "base/ColorValue.h"
#include "core/FormDefinition.h"
#include "pictures/Picture.h"

#include <QFrame>

namespace controls {

class PictureBox : public QFrame, public Clickable {
    Q_OBJECT

public:
    PictureBox(const core::ControlDef &definition, QWidget *parent);

    const pictures::PicturePtr &picture() const noexcept { return picture_; }
    void setPicture(pictures::PicturePtr picture);
    base::ColorValue BackColor() const noexcept { return backColor_; }
    void setBackColor(base::ColorValue color);

protected:
    // Draws the focus rectangle inside the box while it has the focus from the keyboard.
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    pictures::PicturePtr picture_;
    base::ColorValue backColor_;
    bool keyboardFocus_ = false; // reached with Tab: the user is told where the focus is
};

} // namespace controls
