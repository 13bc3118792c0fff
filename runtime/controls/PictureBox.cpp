// SPDX-License-Identifier: MIT
// A picture box: a window of its own that shows its picture at natural size.
#include "PictureBox.h"

#include "ClickTracker.h"
#include "pictures/FilePictureLoader.h"

#include <QPainter>

namespace forms {

PictureBox::PictureBox(const ControlDef &definition, QWidget *parent)
    : QFrame(parent), backColor_(definition.backColor.value_or(SystemColor::ButtonFace))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    if (definition.border) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setAutoFillBackground(true);
    setBackColor(backColor_);
    ClickTracker::attach(this, {.click = [this] { emit Click(); },
                                .doubleClick = [this] { emit DblClick(); },
                                .mouseMove = [this] { emit MouseMove(); }});
    if (*definition.picture)
        picture_ = FilePictureLoader::read(QString::fromUtf8(definition.picture));
}

void PictureBox::setPicture(PicturePtr picture)
{
    picture_ = std::move(picture);
    update();
}

void PictureBox::setBackColor(ColorValue color)
{
    backColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color));
    setPalette(p);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event); // the border
    if (!picture_)
        return;
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.setClipRect(inside);
    painter.drawImage(inside.topLeft(), picture_->natural().image);
}

} // namespace forms
