// SPDX-License-Identifier: MIT
// The window icon's engine answers as an icon made of the same images with
// QIcon::addPixmap does: the image for each size asked, scaled down or chosen by area for
// the others, in every mode, at scale 1 and 2, and when painted; asked for a scaled pixmap
// with the size in device pixels or in the icon's units, the image for those device pixels.
#include "forms/WindowIconEngine.h"

#include <QPainter>
#include <QtTest>

using forms::WindowIconEngine;
using ScaledSizeIn = WindowIconEngine::ScaledSizeIn;

Q_DECLARE_METATYPE(WindowIconEngine::ScaledSizeIn)

namespace {

// "16 32 32 256x64": a 16 px square, two 32 px squares, a 256 x 64 image; each a colour of
// its own, so that an image can be told from another of its size and from a scaled one.
QList<QPixmap> pixmapsOf(const QString &sizes)
{
    QList<QPixmap> pixmaps;
    for (const QString &item : sizes.split(QLatin1Char(' '))) {
        const QStringList parts = item.split(QLatin1Char('x'));
        const int width = parts[0].toInt();
        QImage image(width, parts.size() > 1 ? parts[1].toInt() : width, QImage::Format_ARGB32_Premultiplied);
        image.fill(qRgba(40 * int(pixmaps.size()), 120, 200, 255));
        image.setPixel(0, 0, qRgba(0, 0, 0, 0)); // a transparent corner, as icons have
        pixmaps.push_back(QPixmap::fromImage(image));
    }
    return pixmaps;
}

QIcon ordinaryIcon(const QList<QPixmap> &pixmaps)
{
    QIcon icon;
    for (const QPixmap &pixmap : pixmaps)
        icon.addPixmap(pixmap);
    return icon;
}

QImage asImage(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class WindowIconEngineTest : public QObject {
    Q_OBJECT

private slots:
    void answersAsAnOrdinaryIcon_data()
    {
        QTest::addColumn<QString>("images");
        QTest::addColumn<QSize>("asked");
        const QString six = QStringLiteral("16 24 32 48 64 128");
        QTest::newRow("a size it has") << six << QSize(32, 32);
        QTest::newRow("its largest") << six << QSize(128, 128);
        QTest::newRow("between sizes: the larger, scaled down") << six << QSize(40, 40);
        QTest::newRow("below its smallest") << six << QSize(8, 8);
        QTest::newRow("above its largest: never scaled up") << six << QSize(200, 200);
        QTest::newRow("not square") << six << QSize(32, 20);
        QTest::newRow("two of a size: the later") << QStringLiteral("16 32 32") << QSize(32, 32);
        QTest::newRow("an image not square") << QStringLiteral("16 64x32") << QSize(64, 32);
        QTest::newRow("one image") << QStringLiteral("48") << QSize(48, 48);
    }

    void answersAsAnOrdinaryIcon()
    {
        QFETCH(QString, images);
        QFETCH(QSize, asked);
        const QList<QPixmap> pixmaps = pixmapsOf(images);
        const QIcon ordinary = ordinaryIcon(pixmaps);
        const QIcon window(new WindowIconEngine(pixmaps));
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                const QByteArray where = QByteArray::number(int(mode)) + '/' + QByteArray::number(int(state));
                QCOMPARE(window.availableSizes(mode, state), ordinary.availableSizes(mode, state));
                QCOMPARE(window.actualSize(asked, mode, state), ordinary.actualSize(asked, mode, state));
                for (const qreal scale : {1.0, 2.0}) {
                    const QPixmap got = window.pixmap(asked, scale, mode, state);
                    const QPixmap want = ordinary.pixmap(asked, scale, mode, state);
                    QVERIFY2(got.devicePixelRatio() == want.devicePixelRatio(), where.constData());
                    QVERIFY2(asImage(got) == asImage(want), where.constData());
                }
            }
        }
        QVERIFY(!window.isNull());
    }

    // Both ways Qt asks, called directly: the image chosen is the one for the device pixels
    // meant, marked with the scale asked.
    void scaledPixmapTakesTheDevicePixelsMeant_data()
    {
        QTest::addColumn<ScaledSizeIn>("way");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("image"); // its place in "16 32 64 128"
        QTest::addColumn<QSize>("gotSize");
        const auto device = ScaledSizeIn::DevicePixels;
        const auto units = ScaledSizeIn::IconUnits;
        QTest::newRow("device pixels: 64 at scale 1") << device << QSize(64, 64) << 1.0 << 2 << QSize(64, 64);
        QTest::newRow("device pixels: 64 at scale 2") << device << QSize(64, 64) << 2.0 << 2 << QSize(64, 64);
        QTest::newRow("device pixels: 32 at scale 2") << device << QSize(32, 32) << 2.0 << 1 << QSize(32, 32);
        QTest::newRow("icon units: 64 at scale 1") << units << QSize(64, 64) << 1.0 << 2 << QSize(64, 64);
        QTest::newRow("icon units: 32 at scale 2") << units << QSize(32, 32) << 2.0 << 2 << QSize(64, 64);
        QTest::newRow("icon units: 16 at scale 2") << units << QSize(16, 16) << 2.0 << 1 << QSize(32, 32);
        QTest::newRow("icon units: 64 at scale 2") << units << QSize(64, 64) << 2.0 << 3 << QSize(128, 128);
        QTest::newRow("icon units: 24 at scale 2, scaled down from 64")
            << units << QSize(24, 24) << 2.0 << 2 << QSize(48, 48);
        QTest::newRow("icon units: 20 at scale 1.5, scaled down from 32")
            << units << QSize(20, 20) << 1.5 << 1 << QSize(30, 30);
    }

    void scaledPixmapTakesTheDevicePixelsMeant()
    {
        QFETCH(ScaledSizeIn, way);
        QFETCH(QSize, asked);
        QFETCH(qreal, scale);
        QFETCH(int, image);
        QFETCH(QSize, gotSize);
        const QList<QPixmap> pixmaps = pixmapsOf(QStringLiteral("16 32 64 128"));
        WindowIconEngine engine(pixmaps, way);
        const QPixmap got = engine.scaledPixmap(asked, QIcon::Normal, QIcon::Off, scale);
        QCOMPARE(got.size(), gotSize);
        QCOMPARE(got.devicePixelRatio(), scale);
        const QImage from = asImage(pixmaps[image]);
        QCOMPARE(asImage(got).pixel(gotSize.width() / 2, gotSize.height() / 2), from.pixel(1, 1));
    }

    // What the window system and a title bar at scale 2 ask, through QIcon on this Qt:
    // 32 at scale 2 is the 64 px image, at scale 1 the 32 px one.
    void theIconGivesTheImageForTheScale_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("image");
        QTest::newRow("scale 1") << 1.0 << 1;
        QTest::newRow("scale 2") << 2.0 << 2;
    }

    void theIconGivesTheImageForTheScale()
    {
        QFETCH(qreal, scale);
        QFETCH(int, image);
        const QList<QPixmap> pixmaps = pixmapsOf(QStringLiteral("16 32 64 128"));
        const QPixmap got = QIcon(new WindowIconEngine(pixmaps)).pixmap(QSize(32, 32), scale);
        QCOMPARE(got.size(), pixmaps[image].size());
        QCOMPARE(got.devicePixelRatio(), scale);
        QImage pixels = asImage(got);
        pixels.setDevicePixelRatio(1.0);
        QCOMPARE(pixels, asImage(pixmaps[image]));
    }

    void paintsAsAnOrdinaryIcon()
    {
        const QList<QPixmap> pixmaps = pixmapsOf(QStringLiteral("16 32 48"));
        const auto painted = [](const QIcon &icon) {
            QImage canvas(100, 60, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::white);
            QPainter painter(&canvas);
            icon.paint(&painter, QRect(2, 3, 40, 40));
            icon.paint(&painter, QRect(50, 3, 32, 32), Qt::AlignCenter, QIcon::Disabled);
            return canvas;
        };
        QCOMPARE(painted(QIcon(new WindowIconEngine(pixmaps))), painted(ordinaryIcon(pixmaps)));
    }

    void aDetachedCopyAnswersTheSame()
    {
        const QList<QPixmap> pixmaps = pixmapsOf(QStringLiteral("16 32"));
        const QIcon original(new WindowIconEngine(pixmaps));
        QIcon copy = original;
        copy.addPixmap(QPixmap()); // a change detaches the copy: its engine is a clone
        for (const QIcon &icon : {original, copy}) {
            QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
            QCOMPARE(asImage(icon.pixmap(QSize(32, 32), 1.0)), asImage(pixmaps[1]));
        }
    }
};

QTEST_MAIN(WindowIconEngineTest)
#include "WindowIconEngineTest.moc"
