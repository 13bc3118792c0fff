// SPDX-License-Identifier: MIT
// Which image of a picture each consumer gets: the nearest for a square, the natural one,
// the window icon's, and every image in one icon; and, on files read as LoadPicture reads
// them, that only the images asked are decoded, each once, that an image that does not decode
// gives way to the next by the same rule, and that one budget holds for the whole file.
#include "pictures/Picture.h"
#include "HostileIcons.h"
#include "IconFileWriter.h"
#include "ShownImages.h"
#include "base/RuntimeError.h"
#include "pictures/FilePictureLoader.h"
#include "pictures/IconDecoder.h"

#include <QtTest>

#include <thread>

using pictures::FilePictureLoader;
using pictures::Picture;
using pictures::PicturePtr;
using pictures::WorkBudget;
using testing_support::HostileIcons;
using testing_support::IconFileWriter;

namespace {

// "16/4 32/8 32/32" is a 16 px image of 4 bpp, then two 32 px images.
Picture pictureOf(const QString &sizes)
{
    std::vector<Picture::Entry> images;
    // An item must have both parts: with no slash, parts[1] would read past the end of the list.
    // The pixels stay clear because these tests look at sizes and depths alone.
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

// An icon file of entries described as "16 32! 48@8 256p": each a square of that side, 32 bpp
// unless given (@8: 8 bpp), a bitmap unless it ends in "p" (a PNG), and a PNG that does not
// decode where it ends in "!" (its last row's filter does not exist: only decoding finds that).
QByteArray iconOf(const QString &entries)
{
    std::vector<IconFileWriter::Entry> written;
    for (QString item : entries.split(QLatin1Char(' '))) {
        const bool broken = item.endsWith(QLatin1Char('!'));
        const bool png = broken || item.endsWith(QLatin1Char('p'));
        if (broken || png)
            item.chop(1);
        const QStringList parts = item.split(QLatin1Char('@'));
        const int side = parts[0].toInt(), bpp = parts.size() > 1 ? parts[1].toInt() : 32;
        IconFileWriter::Entry entry;
        if (broken) {
            entry.data = HostileIcons::blankPng(side, side, 5);
        } else if (png) {
            QImage image(side, side, QImage::Format_ARGB32);
            image.fill(qRgba(side % 256, 40, 90, 255));
            entry.data = IconFileWriter::png(image);
        } else {
            IconFileWriter::Bitmap b;
            b.width = b.height = side;
            b.bpp = bpp;
            if (bpp <= 8)
                b.palette = {qRgb(0, 0, 0), qRgb(side % 256, 60, 200)};
            b.pixels.assign(std::size_t(side) * std::size_t(side),
                            bpp <= 8 ? 1u : 0xFF000000u | qRgb(side % 256, 60, 200));
            entry = IconFileWriter::entryFor(b);
        }
        written.push_back(entry);
    }
    return IconFileWriter::icon(written);
}

PicturePtr read(const QByteArray &file)
{
    return FilePictureLoader::fromBytes(file, QStringLiteral("probe.ico"));
}

// How many times each image's data was decoded, as "1 0 0 1".
QString decodes(const Picture &picture)
{
    QStringList counts;
    for (std::size_t i = 0; i < picture.size(); ++i)
        counts << QString::number(picture.decodes(i));
    return counts.join(QLatin1Char(' '));
}

// Which image a consumer got, by its place in the picture (decoding the images before it).
int placeOf(const Picture &picture, const QImage &image)
{
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const Picture::Entry *entry = picture.image(i);
        if (entry && entry->image.cacheKey() == image.cacheKey())
            return static_cast<int>(i);
    }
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
        // 17/16 = 1.06 against 24/17 = 1.41.
        QTest::newRow("17 takes 16 over 24") << "16/8 24/8 32/8 48/8 64/8 256/32" << 17 << 0;
        QTest::newRow("66 takes 64") << "16/8 24/8 32/8 48/8 64/8 256/32" << 66 << 4;
        // 66/48 = 1.38 against 256/66 = 3.88.
        QTest::newRow("66 takes 48 without 64") << "16/8 24/8 32/8 48/8 256/32" << 66 << 3;
        QTest::newRow("by ratio, not by difference") << "16/8 48/8" << 28 << 1; // 28/16 = 1.75 > 48/28 = 1.71
        // 32/16 and 64/32 are both 2.
        QTest::newRow("a tie goes to the larger") << "16/8 64/8" << 32 << 1;
        QTest::newRow("none near: the largest") << "16/8 24/8" << 87 << 1;
        // 64/16 = 4 against 256/16 = 16, so a square smaller than every image still gets the
        // closest one.
        QTest::newRow("none near: the smallest") << "64/8 256/32" << 16 << 0;
        QTest::newRow("equal sizes: the deepest") << "32/4 32/32 32/8" << 32 << 1;
        // Size decides before depth: 100/24 is less than 100/16, so the 32 bpp image of 16 px
        // loses, and depth then picks between the two of 24 px.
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
        // The 48 px image is deeper, but an exact 32 px comes first.
        QTest::newRow("the 32 px image") << "16/8 32/4 48/32" << 1;
        QTest::newRow("the deepest 32 px image") << "32/4 32/32" << 1;
        // 40/32 = 1.25, against 32/16 = 2 and 256/32 = 8.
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

    // The six images of an ordinary modern icon: choosing it decodes the smallest image to know
    // the file shows anything, and then what each consumer asks; the 256 px PNG is never
    // decoded, and nothing twice, however often it is asked.
    void onlyTheImagesAskedAreDecoded()
    {
        const PicturePtr picture = read(iconOf(QStringLiteral("16 24 32 48 64 256p")));
        QCOMPARE(picture->size(), std::size_t(6));
        QCOMPARE(decodes(*picture), QStringLiteral("1 0 0 0 0 0")); // LoadPicture: the cheapest
        const QImage normal = picture->nearestForSquare(33).image;
        QCOMPARE(decodes(*picture), QStringLiteral("1 0 1 0 0 0"));
        const QImage normalAtTwice = picture->nearestForSquare(66).image;
        QCOMPARE(decodes(*picture), QStringLiteral("1 0 1 0 1 0"));
        for (int round = 0; round < 3; ++round)
            ShownImages::of(*picture); // the window icon takes 16 to 64 px
        QCOMPARE(decodes(*picture), QStringLiteral("1 1 1 1 1 0"));
        QCOMPARE(picture->work().attempts, 5);
        QCOMPARE(placeOf(*picture, normal), 2);
        QCOMPARE(placeOf(*picture, normalAtTwice), 4);
        // Only asking for every image decodes the last one.
        QCOMPARE(picture->everyImage().size(), std::size_t(6));
        QCOMPARE(decodes(*picture), QStringLiteral("1 1 1 1 1 1"));
    }

    // Where the image a rule chooses does not decode, the rule chooses again among the rest.
    void anImageThatDoesNotDecodeGivesWay_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("asked"); // "square N", "natural", "icon"
        QTest::addColumn<QString>("given"); // the places of the images given
        QTest::newRow("square: 48 after 32") << "16 32! 48"
                                             << "square 32"
                                             << "2";
        QTest::newRow("square: the next as near") << "32! 32@8"
                                                  << "square 32"
                                                  << "1";
        QTest::newRow("square: the larger of two as near") << "16 32! 64"
                                                           << "square 32"
                                                           << "2";
        QTest::newRow("square: only the far one left") << "16! 24! 256p"
                                                       << "square 16"
                                                       << "2";
        QTest::newRow("natural: 16 or 48, the first") << "16 32! 48"
                                                      << "natural"
                                                      << "0";
        QTest::newRow("natural: the deeper of two as near") << "16@8 32! 48"
                                                            << "natural"
                                                            << "2";
        QTest::newRow("icon: the sizes that decode") << "16 32! 48 256p"
                                                     << "icon"
                                                     << "0 2";
        QTest::newRow("icon: 32 from another image of 32") << "16 32! 32@8"
                                                           << "icon"
                                                           << "0 2";
        QTest::newRow("icon: none small decodes, the smallest scaled") << "16! 32! 256p"
                                                                       << "icon"
                                                                       << "2";
    }

    void anImageThatDoesNotDecodeGivesWay()
    {
        QFETCH(QString, entries);
        QFETCH(QString, asked);
        QFETCH(QString, given);
        const PicturePtr picture = read(iconOf(entries));
        QStringList places;
        if (asked.startsWith(QLatin1String("square"))) {
            places << QString::number(placeOf(*picture, picture->nearestForSquare(asked.mid(7).toInt()).image));
        } else if (asked == QLatin1String("natural")) {
            places << QString::number(placeOf(*picture, picture->natural().image));
        } else {
            for (const QImage &image : picture->iconImages(128)) {
                const int place = placeOf(*picture, image);
                // An image scaled for the window is a new one: name the image it was made from.
                places << QString::number(place >= 0 ? place : placeOf(*picture, picture->nearestForSquare(128).image));
            }
        }
        QCOMPARE(places.join(QLatin1Char(' ')), given);
        // Each image tried once, whether it decoded or not, however the rule went round.
        for (std::size_t i = 0; i < picture->size(); ++i)
            QVERIFY(picture->decodes(i) <= 1);
    }

    // LoadPicture refuses a file (481) only when no image of it decodes; one sound image among
    // broken ones is enough, whatever its size, and it is then what every consumer gets.
    void aFileIsRefusedOnlyWhenNoImageDecodes_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("shown"); // the place of the one image that decodes; -1: refused
        QTest::newRow("every image broken") << "16! 32! 48!" << -1;
        QTest::newRow("the largest sound") << "16! 32! 256p" << 2;
        QTest::newRow("the smallest sound") << "16 32! 48!" << 0;
        QTest::newRow("one between broken ones") << "16! 32 48!" << 1;
    }

    void aFileIsRefusedOnlyWhenNoImageDecodes()
    {
        QFETCH(QString, entries);
        QFETCH(int, shown);
        const QByteArray file = iconOf(entries);
        if (shown < 0) {
            try {
                read(file);
                QFAIL("a file with no image that decodes was taken");
            } catch (const base::RuntimeError &error) {
                QCOMPARE(error.number(), int(base::ErrorNumber::InvalidPicture));
            }
            QVERIFY(!pictures::IconDecoder::read(file));
            return;
        }
        const PicturePtr picture = read(file);
        for (const QImage &image : ShownImages::of(*picture))
            QVERIFY(image.cacheKey() == picture->image(std::size_t(shown))->image.cacheKey() ||
                    image.size() == QSize(128, 128)); // the window's, scaled from it
        QCOMPARE(picture->everyImage().size(), std::size_t(1));
        for (std::size_t i = 0; i < picture->size(); ++i)
            QCOMPARE(picture->decodes(i), 1);
    }

    // One budget for the whole file, however and whenever its images are asked: five sound
    // 1024 px pictures, each a quarter of what a file may decode, asked one at a time, give
    // four; the fifth gives way as an image that does not decode would.
    void oneBudgetHoweverTheImagesAreAsked()
    {
        std::vector<IconFileWriter::Entry> entries;
        for (int i = 0; i < 5; ++i) {
            IconFileWriter::Entry e;
            e.data = HostileIcons::blankPng(1024, 1024 - i, 0);
            entries.push_back(e);
        }
        const PicturePtr picture = read(IconFileWriter::icon(entries));
        int decoded = 0;
        for (std::size_t i = 0; i < picture->size(); ++i)
            decoded += picture->image(i) ? 1 : 0;
        QCOMPARE(decoded, 4);
        QCOMPARE(picture->work().attempts, 4);
        QVERIFY(picture->work().pixels <= WorkBudget::kMaxPixels);
        QCOMPARE(picture->everyImage().size(), std::size_t(4));
        // LoadPicture decoded the smallest (the last); then the first three asked fitted, and
        // the fourth asked found too little left.
        QVERIFY(!picture->image(3));
    }

    // Asking from several threads at once decodes each image once and gives each the same.
    void askedFromSeveralThreads()
    {
        const PicturePtr picture = read(iconOf(QStringLiteral("16 24 32 48 64 256p")));
        std::vector<std::thread> threads;
        std::vector<qint64> keys(8);
        for (std::size_t t = 0; t < keys.size(); ++t)
            threads.emplace_back([&, t] { keys[t] = picture->nearestForSquare(t % 2 ? 256 : 33).image.cacheKey(); });
        for (std::thread &thread : threads)
            thread.join();
        for (std::size_t t = 2; t < keys.size(); ++t)
            QCOMPARE(keys[t], keys[t % 2]);
        QCOMPARE(decodes(*picture), QStringLiteral("1 0 1 0 0 1"));
    }

    void iconHoldsEveryImage()
    {
        const QIcon icon = pictureOf(QStringLiteral("16/8 32/8 48/32")).toIcon();
        // The lists are compared in order, so this also pins the order of the sizes.
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    }
};

QTEST_MAIN(PictureTest)
#include "PictureTest.moc"
