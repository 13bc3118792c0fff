// SPDX-License-Identifier: MIT
// A window icon that hands out its images as they are, for the sizes it has.
#include "WindowIconEngine.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace forms {

WindowIconEngine::WindowIconEngine(const QList<QPixmap> &pixmaps)
{
    for (const QPixmap &pixmap : pixmaps) {
        if (pixmap.isNull())
            continue;
        same_.addPixmap(pixmap);
        const auto sameSize = std::find_if(bySize_.begin(), bySize_.end(),
                                           [&](const QPixmap &held) { return held.size() == pixmap.size(); });
        if (sameSize != bySize_.end())
            *sameSize = pixmap;
        else
            bySize_.push_back(pixmap);
    }
}

QPixmap WindowIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    if (mode == QIcon::Normal && state == QIcon::Off) {
        for (const QPixmap &held : std::as_const(bySize_)) {
            if (held.size() == size)
                return held;
        }
    }
    // At scale 1, so that the ordinary icon answers for exactly this size.
    return same_.pixmap(size, 1.0, mode, state);
}

QPixmap WindowIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal /*scale*/)
{
    // Every image is at scale 1: the scale cannot choose between them.
    return pixmap(size, mode, state);
}

QSize WindowIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return pixmap(size, mode, state).size();
}

void WindowIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const QPaintDevice *device = painter->device();
    const qreal ratio = device ? device->devicePixelRatio() : qGuiApp->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
}

QList<QSize> WindowIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return same_.availableSizes(mode, state);
}

bool WindowIconEngine::isNull()
{
    return same_.isNull();
}

QString WindowIconEngine::key() const
{
    return QStringLiteral("WindowIconEngine");
}

QIconEngine *WindowIconEngine::clone() const
{
    return new WindowIconEngine(*this);
}

} // namespace forms
