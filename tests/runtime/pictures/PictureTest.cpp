// SPDX-License-Identifier: MIT
// Which image of a picture each consumer gets: the nearest for a square, the natural one,
// and every image in one icon.
#include "pictures/Picture.h"

#include <QtTest>

using pictures::Picture;

namespace {

// "16/4 32/8 32/32" is a 16 px image of 4 bpp, then two 32 px images.
Picture pictureOf(const QString &sizes)
{
    std::vector<Picture::Entry> images;
    for (const QString &item : sizes.split(QLatin1Char(' '))) {
        const QStringList parts = item.split(QLatin1Char('/'));
        const int side = parts[0].toInt();
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        images.push_back({image, parts[1].toInt(), {}});
    }
    return Picture(Picture::Kind::Icon, std::move(images));
}

// Which of the picture's images `entry` is: each was made on its own, so only its copies share
// its pixels.
int indexOf(const Picture &picture, const Picture::Entry &entry)
{
    for (std::size_t i = 0; i < picture.size(); ++i)
        if (picture.image(i)->image.cacheKey() == entry.image.cacheKey())
            return static_cast<int>(i);
    return -1;
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    void nearestForSquare_data()
    {
        QTest::addColumn<QString>("sizes");
        QTest::addColumn<int>("square");
        QTest::addColumn<int>("chosen");
        QTest::newRow("exact size") << "16/8 32/8 48/8" << 32 << 1;
        QTest::newRow("33 takes 32 over 48") << "16/8 24/8 32/8 48/8 64/8 256/32" << 33 << 2;
        QTest::newRow("17 takes 16 over 24") << "16/8 24/8 32/8 48/8 64/8 256/32" << 17 << 0;
        QTest::newRow("66 takes 64") << "16/8 24/8 32/8 48/8 64/8 256/32" << 66 << 4;
        QTest::newRow("66 takes 48 without 64") << "16/8 24/8 32/8 48/8 256/32" << 66 << 3;
        QTest::newRow("by ratio, not by difference") << "16/8 48/8" << 28 << 1; // 28/16 = 1.75 > 48/28 = 1.71
        QTest::newRow("a tie goes to the larger") << "16/8 64/8" << 32 << 1;
        QTest::newRow("none near: the largest") << "16/8 24/8" << 87 << 1;
        QTest::newRow("none near: the smallest") << "64/8 256/32" << 16 << 0;
        QTest::newRow("equal sizes: the deepest") << "32/4 32/32 32/8" << 32 << 1;
        QTest::newRow("deepest of the nearest") << "16/32 24/4 24/8" << 100 << 2;
        QTest::newRow("only one") << "256/32" << 33 << 0;
    }

    void nearestForSquare()
    {
        QFETCH(QString, sizes);
        QFETCH(int, square);
        QFETCH(int, chosen);
        const Picture picture = pictureOf(sizes);
        QCOMPARE(indexOf(picture, picture.nearestForSquare(square)), chosen);
    }

    void natural_data()
    {
        QTest::addColumn<QString>("sizes");
        QTest::addColumn<int>("chosen");
        QTest::newRow("the 32 px image") << "16/8 32/4 48/32" << 1;
        QTest::newRow("the deepest 32 px image") << "32/4 32/32" << 1;
        QTest::newRow("nearest to 32") << "16/8 40/8 256/32" << 1;
        QTest::newRow("only one") << "256/32" << 0;
    }

    void natural()
    {
        QFETCH(QString, sizes);
        QFETCH(int, chosen);
        const Picture picture = pictureOf(sizes);
        QCOMPARE(indexOf(picture, picture.natural()), chosen);
    }

    void iconHoldsEveryImage()
    {
        const QIcon icon = pictureOf(QStringLiteral("16/8 32/8 48/32")).toIcon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    }
};

QTEST_MAIN(PictureTest)
#include "PictureTest.moc"
