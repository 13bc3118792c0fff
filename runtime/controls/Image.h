// SPDX-License-Identifier: MIT
// An image control: draws its picture on its container's surface, takes clicks.
#pragma once

#include "Clickable.h"
#include "core/FormDefinition.h"
#include "pictures/Picture.h"

#include <QWidget>

namespace controls {

class Image : public QWidget, public Clickable {
    Q_OBJECT

public:
    Image(const core::ControlDef &definition, QWidget *parent);

    const pictures::PicturePtr &picture() const noexcept { return picture_; }
    void setPicture(pictures::PicturePtr picture);
    bool Stretch() const noexcept { return stretch_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    pictures::PicturePtr picture_;
    bool stretch_;
    int imageSquare_; // pixels; 0 for the control's own size
};

} // namespace controls
