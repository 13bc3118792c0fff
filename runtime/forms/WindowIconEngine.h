// SPDX-License-Identifier: MIT
// A window icon that hands out its images as they are, for the sizes it has.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QPixmap>

namespace forms {

// The window system asks a new window icon for every size it has, once. An icon made
// with QIcon::addPixmap answers each of them through the application's pixmap cache,
// filing a copy under a key of that icon's own that no later icon asks for again: at each
// choice of a file, string keys built, looked up and filed, and the cache filled with dead
// pixmaps that push out those the style keeps there. This one gives the image itself for
// a size it has, and answers every other question (other sizes, modes, states) as an icon
// made of the same images does, since it asks one.
class WindowIconEngine : public QIconEngine {
public:
    // How QIcon::pixmap(size, scale) hands scaledPixmap its size: Qt 6.4 in device pixels
    // (64 x 64 for 32 at scale 2), Qt 6.8 and later in the icon's own units (32 x 32).
    enum class ScaledSizeIn { DevicePixels, IconUnits };

    // The way of the Qt this program runs on, found once by asking an icon of a probe
    // engine for a pixmap at scale 2, rather than told by a version number.
    static ScaledSizeIn scaledSizeOfThisQt();

    explicit WindowIconEngine(const QList<QPixmap> &pixmaps, ScaledSizeIn scaledSizeIn = scaledSizeOfThisQt());

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    QList<QPixmap> bySize_;     // one image a size; of two the same size, the later, as in QIcon
    QIcon same_;                // the same images as an ordinary icon, for every other question
    ScaledSizeIn scaledSizeIn_; // what the size handed to scaledPixmap counts
};

} // namespace forms
