// SPDX-License-Identifier: MIT
// A window icon that hands out its images as they are, for the sizes it has.
#include "WindowIconEngine.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace forms {

namespace {

// Notes the size scaledPixmap is asked for; never null, so that QIcon asks it at all.
class SizeProbe final : public QIconEngine {
public:
    explicit SizeProbe(QSize *asked) : asked_(asked) {}
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override { return blank(size); }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal) override
    {
        *asked_ = size;
        return blank(size);
    }
    void paint(QPainter *, const QRect &, QIcon::Mode, QIcon::State) override {}
    bool isNull() override { return false; }
    QIconEngine *clone() const override { return new SizeProbe(asked_); }

private:
    static QPixmap blank(const QSize &size)
    {
        QPixmap pixmap(size.expandedTo(QSize(1, 1)));
        pixmap.fill(Qt::transparent);
        return pixmap;
    }
    QSize *asked_;
};

} // namespace

WindowIconEngine::ScaledSizeIn WindowIconEngine::scaledSizeOfThisQt()
{
    static const ScaledSizeIn found = [] {
        QSize asked;
        QIcon(new SizeProbe(&asked)).pixmap(QSize(8, 8), 2.0);
        return asked == QSize(16, 16) ? ScaledSizeIn::DevicePixels : ScaledSizeIn::IconUnits;
    }();
    return found;
}

WindowIconEngine::WindowIconEngine(const QList<QPixmap> &pixmaps, ScaledSizeIn scaledSizeIn)
    : scaledSizeIn_(scaledSizeIn)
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

QPixmap WindowIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // Every image is at scale 1: what chooses between them is the size in device pixels.
    if (scale <= 0)
        return pixmap(size, mode, state);
    const QSize device = scaledSizeIn_ == ScaledSizeIn::IconUnits ? (QSizeF(size) * scale).toSize() : size;
    QPixmap chosen = pixmap(device, mode, state);
    // Drawn at the scale asked as far as its pixels go, as QIcon marks what it hands out
    // (a smaller image covers less), never below 1.
    if (!chosen.isNull() && !device.isEmpty()) {
        const qreal filled = 0.5 * (qreal(chosen.width()) / device.width() + qreal(chosen.height()) / device.height());
        chosen.setDevicePixelRatio(std::max(qreal(1), scale * filled));
    }
    return chosen;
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
