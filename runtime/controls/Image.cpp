// SPDX-License-Identifier: MIT
// An image control: draws its picture on its container's surface, takes clicks.
#include "Image.h"

#include "base/Twips.h"
#include "pictures/FilePictureLoader.h"

#include <QPainter>

#include <cmath>

namespace controls {

Image::Image(const core::ControlDef &definition, QWidget *parent)
    : QWidget(parent), Clickable(this), stretch_(definition.stretch),
      imageSquare_(base::twipsToPixels(definition.imageSquare))
{
    setFocusPolicy(Qt::NoFocus);
    if (*definition.picture)
        picture_ = pictures::FilePictureLoader::read(QString::fromUtf8(definition.picture));
}

void Image::setPicture(pictures::PicturePtr picture)
{
    picture_ = std::move(picture);
    update();
}

void Image::paintEvent(QPaintEvent * /*event*/)
{
    if (!picture_)
        return;
    QPainter painter(this);
    if (!stretch_) {
        painter.drawImage(QPoint(0, 0), picture_->natural().image);
        return;
    }
    // The image a program would show at this size, in device pixels (or at the size of
    // the control this one enlarges), filling the control exactly whatever its
    // proportions: enlarging keeps the pixels crisp, reducing is smoothed.
    const qreal ratio = devicePixelRatioF();
    const int square = imageSquare_ > 0 ? imageSquare_ : std::max(width(), height());
    const QImage &image = picture_->nearestForSquare(int(std::lround(square * ratio))).image;
    const bool reducing = image.width() > width() * ratio || image.height() > height() * ratio;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, reducing);
    painter.drawImage(rect(), image);
}

} // namespace controls
