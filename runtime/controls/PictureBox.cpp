// SPDX-License-Identifier: MIT
// A picture box: a window of its own that shows its picture at natural size.
#include "PictureBox.h"

#include "FocusFrame.h"
#include "PaletteColor.h"
#include "pictures/FilePictureLoader.h"

#include <QFocusEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace controls {

PictureBox::PictureBox(const core::ControlDef &definition, QWidget *parent)
    : QFrame(parent), Clickable(this), backColor_(definition.backColor.value_or(base::SystemColor::ButtonFace))
{
    setFocusPolicy(Qt::StrongFocus);
    if (definition.border) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    setAutoFillBackground(true);
    setBackColor(backColor_);
    if (*definition.picture)
        picture_ = pictures::FilePictureLoader::read(QString::fromUtf8(definition.picture));
}

void PictureBox::setPicture(pictures::PicturePtr picture)
{
    picture_ = std::move(picture);
    update();
}

void PictureBox::setBackColor(base::ColorValue color)
{
    backColor_ = color;
    PaletteColor::set(*this, QPalette::Window, color);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event); // the border
    QPainter painter(this);
    const QRect inside = contentsRect();
    if (picture_) {
        painter.setClipRect(inside);
        // At the picture's natural size, the image made for that size in device pixels, as the
        // previews take theirs: on a scale-2 screen a 32 px picture draws the file's 64 px image
        // where it has one, not its 32 px image doubled. Enlarging keeps the pixels crisp,
        // reducing is smoothed.
        const pictures::Picture::Entry &natural = picture_->natural();
        const QSize size = natural.image.size();
        const qreal ratio = devicePixelRatioF();
        const int side = std::max(size.width(), size.height());
        const int devicePixels = int(std::lround(side * ratio));
        const QImage &image = devicePixels == side ? natural.image : picture_->nearestForSquare(devicePixels).image;
        const bool reducing = image.width() > size.width() * ratio || image.height() > size.height() * ratio;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, reducing);
        painter.drawImage(QRect(inside.topLeft(), size), image);
    }
    if (keyboardFocus_ && hasFocus())
        FocusFrame::draw(painter, inside, palette().color(QPalette::WindowText));
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    // A box that has the focus as its window opens (the test window's picture) shows the
    // picture unmarked; one the user tabbed to shows where the focus went.
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QFrame::focusInEvent(event);
    update();
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    // Another window taking the activation leaves the focus here, and the mark with it.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        keyboardFocus_ = false;
    QFrame::focusOutEvent(event);
    update();
}

} // namespace controls
