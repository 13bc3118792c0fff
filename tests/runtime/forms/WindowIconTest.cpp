// SPDX-License-Identifier: MIT
// The window icon a picture gives a window: the window system gets its images up to
// 128 px (or, where it has none that small, its smallest scaled smoothly down to 128 px), while
// the window's Icon keeps the picture whole; only the images handed over are decoded; a cursor
// or a bitmap is refused and the icon stays as it was.
#include "FakeServices.h"
#include "IconFileWriter.h"
#include "core/Runtime.h"
#include "forms/Form.h"
#include "pictures/FilePictureLoader.h"

#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace base;
using namespace pictures;
using namespace core;
using namespace forms;
using testing_support::FakeServices;
using testing_support::IconFileWriter;

Q_DECLARE_METATYPE(Picture::Kind)

namespace {

const FormDefinition kDef{.settings = {.caption = "Probe", .clientWidth = 1500, .clientHeight = 1500}, .controls = {}};

class Probe : public Form {
public:
    explicit Probe(Runtime &runtime) : Form(runtime, "Probe", kDef) {}
};

// "16 32 256x64" is a 16 px square, a 32 px square and a 256 x 64 image, 32 bits deep;
// "32@4" is a 32 px square of 4 bits. Each image is filled with a colour of its own (its
// place in the picture in the green channel), so the image that reaches the window can be
// told from another of the same size.
PicturePtr pictureOf(const QString &sizes, Picture::Kind kind = Picture::Kind::Icon)
{
    std::vector<Picture::Entry> images;
    for (const QString &item : sizes.split(QLatin1Char(' '))) {
        const QStringList sizeAndDepth = item.split(QLatin1Char('@'));
        const QStringList parts = sizeAndDepth[0].split(QLatin1Char('x'));
        const int width = parts[0].toInt();
        const int height = parts.size() > 1 ? parts[1].toInt() : width;
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(qRgb(200, int(images.size()) * 10, 50));
        images.push_back({image, sizeAndDepth.size() > 1 ? sizeAndDepth[1].toInt() : 32, {}});
    }
    return std::make_shared<const Picture>(kind, std::move(images));
}

QList<QSize> sizesOf(const QString &sizes)
{
    QList<QSize> out;
    for (const QString &item : sizes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char('x'));
        const int width = parts[0].toInt();
        out.push_back(QSize(width, parts.size() > 1 ? parts[1].toInt() : width));
    }
    return out;
}

QList<QSize> sorted(QList<QSize> sizes)
{
    std::sort(sizes.begin(), sizes.end(),
              [](QSize a, QSize b) { return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height()); });
    return sizes;
}

// The window's native side, where the window system's icon comes from.
struct Fixture {
    FakeServices fakes;
    Runtime runtime{AppInfo{.Title = QStringLiteral("Orvanto")}, fakes.take()};
    Probe form{runtime};
    Fixture() { form.winId(); }
    QIcon windowIcon() const { return form.windowHandle()->icon(); }
};

} // namespace

class WindowIconTest : public QObject {
    Q_OBJECT

private slots:
    void sizesHandedToTheWindow_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("handed");
        QTest::newRow("small images only") << "16 24 32 48 64"
                                           << "16 24 32 48 64";
        QTest::newRow("small images and 256") << "16 32 48 256"
                                              << "16 32 48";
        QTest::newRow("256 first, then small") << "256 32 16"
                                               << "16 32";
        QTest::newRow("128 exactly is kept") << "64 128 256"
                                             << "64 128";
        QTest::newRow("129 is left out") << "32 129"
                                         << "32";
        QTest::newRow("by the longer side") << "32 256x64 64x128"
                                            << "32 64x128";
        QTest::newRow("one image of 16") << "16"
                                         << "16";
    }

    void sizesHandedToTheWindow()
    {
        QFETCH(QString, picture);
        QFETCH(QString, handed);
        Fixture f;
        const PicturePtr chosen = pictureOf(picture);
        f.form.setIcon(chosen);
        QCOMPARE(sorted(f.windowIcon().availableSizes()), sorted(sizesOf(handed)));
        // Each size handed over is the picture's own image of that size.
        for (const QSize size : f.windowIcon().availableSizes()) {
            const auto same = std::find_if(chosen->everyImage().begin(), chosen->everyImage().end(),
                                           [size](const Picture::Entry &e) { return e.image.size() == size; });
            QVERIFY(same != chosen->everyImage().end());
            QCOMPARE(f.windowIcon().pixmap(size).toImage().pixel(0, 0), same->image.pixel(0, 0));
        }
        // The picture itself, as the program reads it back, keeps every image.
        QCOMPARE(f.form.Icon(), chosen);
        QCOMPARE(f.form.Icon()->everyImage().size(), std::size_t(sizesOf(picture).size()));
    }

    // Of several images of one size, the window gets the one the previews draw at that size:
    // the deepest, and of those as deep the first listed.
    void eachSizeGetsTheImageThePreviewsDraw_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QList<int>>("handed"); // places in the picture, one a size
        QTest::newRow("32, 24, 8, 4 bits: the 32") << "32@32 32@24 32@8 32@4" << QList<int>{0};
        QTest::newRow("4, 8, 32, 24 bits: the 32") << "32@4 32@8 32@32 32@24" << QList<int>{2};
        QTest::newRow("the deepest last") << "16@4 16@8 16@32" << QList<int>{2};
        QTest::newRow("five as deep: the first") << "32@8 32@8 32@8 32@8 32@8" << QList<int>{0};
        QTest::newRow("two as deep after a lesser one") << "48@8 48@32 48@32" << QList<int>{1};
        QTest::newRow("every size its own") << "16@4 16@8 32@8 32@32 48@32 48@32 256@32" << QList<int>{1, 3, 4};
    }

    void eachSizeGetsTheImageThePreviewsDraw()
    {
        QFETCH(QString, picture);
        QFETCH(QList<int>, handed);
        Fixture f;
        const PicturePtr chosen = pictureOf(picture);
        f.form.setIcon(chosen);
        QList<QSize> sizes;
        for (const int at : handed)
            sizes.push_back(chosen->everyImage()[std::size_t(at)].image.size());
        QCOMPARE(sorted(f.windowIcon().availableSizes()), sorted(sizes));
        for (const int at : handed) {
            const QImage &want = chosen->everyImage()[std::size_t(at)].image;
            QCOMPARE(f.windowIcon().pixmap(want.size()).toImage().pixel(0, 0), want.pixel(0, 0));
        }
    }

    // A picture with no image of 128 px or less hands over its smallest image (the deepest of
    // that size, then the first) scaled smoothly down to 128 px on its longer side, as a window
    // system would use it: a 1024 px picture no longer makes a property of 4 MiB. Each image's
    // left half is black and white stripes one pixel wide, its right half a colour of its own:
    // scaled smoothly, the stripes blend into greys; taken pixel by pixel they would stay black
    // or white; the right half tells which image was taken.
    void noImageSmallEnoughIsScaledSmoothly_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("chosen"); // the image scaled
        QTest::addColumn<QSize>("handed");
        QTest::newRow("256 only") << "256" << 0 << QSize(128, 128);
        QTest::newRow("1024 only") << "1024" << 0 << QSize(128, 128);
        QTest::newRow("none small: the smallest") << "256 192" << 1 << QSize(128, 128);
        QTest::newRow("none small: the smallest's deepest") << "256@8 192@4 192@8" << 2 << QSize(128, 128);
        QTest::newRow("by the longer side") << "512x256 1024" << 0 << QSize(128, 64);
    }

    void noImageSmallEnoughIsScaledSmoothly()
    {
        QFETCH(QString, picture);
        QFETCH(int, chosen);
        QFETCH(QSize, handed);
        const QStringList items = picture.split(QLatin1Char(' '));
        std::vector<Picture::Entry> images;
        for (int i = 0; i < items.size(); ++i) {
            const QStringList sizeAndDepth = items[i].split(QLatin1Char('@'));
            const QStringList parts = sizeAndDepth[0].split(QLatin1Char('x'));
            const int width = parts[0].toInt(), height = parts.size() > 1 ? parts[1].toInt() : width;
            QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
            const QRgb own = qRgb(200, i * 10, 50);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixel(x, y, x >= width / 2 ? own : x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            images.push_back({image, sizeAndDepth.size() > 1 ? sizeAndDepth[1].toInt() : 32, {}});
        }
        const PicturePtr given = std::make_shared<const Picture>(Picture::Kind::Icon, std::move(images));
        Fixture f;
        f.form.setIcon(given);
        QCOMPARE(f.windowIcon().availableSizes(), QList<QSize>{handed});
        const QImage got = f.windowIcon().pixmap(handed).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(got.size(), handed);
        // The left half greys, none black or white; the right half the chosen image's own colour.
        const QRgb own = qRgb(200, chosen * 10, 50);
        for (const int y : {0, handed.height() / 2, handed.height() - 1}) {
            for (const int x : {1, handed.width() / 4, handed.width() / 2 - 3}) {
                const QRgb p = got.pixel(x, y);
                QVERIFY2(qAlpha(p) == 255 && std::abs(qRed(p) - qGreen(p)) <= 2 && std::abs(qRed(p) - qBlue(p)) <= 2 &&
                             qRed(p) >= 40 && qRed(p) <= 215,
                         qPrintable(QStringLiteral("%1 at %2, %3").arg(p, 8, 16).arg(x).arg(y)));
            }
            for (const int x : {handed.width() / 2 + 3, handed.width() * 3 / 4, handed.width() - 1})
                QCOMPARE(got.pixel(x, y), own);
        }
        QCOMPARE(f.form.Icon(), given); // the picture itself stays whole
    }

    // A real file, its images decoded as asked: the window icon decodes the images it hands
    // over, each once, and never the 256 px one beside them.
    void onlyTheImagesHandedOverAreDecoded()
    {
        std::vector<IconFileWriter::Entry> entries;
        for (const int side : {16, 24, 32, 48, 64}) {
            IconFileWriter::Bitmap b;
            b.width = b.height = side;
            b.bpp = 32;
            b.pixels.assign(std::size_t(side) * std::size_t(side), 0xFF336699u);
            entries.push_back(IconFileWriter::entryFor(b));
        }
        QImage large(256, 256, QImage::Format_ARGB32);
        large.fill(qRgba(1, 2, 3, 200));
        IconFileWriter::Entry png;
        png.data = IconFileWriter::png(large);
        entries.push_back(png);
        const PicturePtr read = FilePictureLoader::fromBytes(IconFileWriter::icon(entries), QStringLiteral("a.ico"));
        Fixture f;
        f.form.setIcon(read);
        QCOMPARE(sorted(f.windowIcon().availableSizes()), sorted(sizesOf(QStringLiteral("16 24 32 48 64"))));
        for (std::size_t i = 0; i < 5; ++i)
            QCOMPARE(read->decodes(i), 1);
        QCOMPARE(read->decodes(5), 0);
        f.form.setIcon(read); // again: nothing decoded again
        for (std::size_t i = 0; i < 6; ++i)
            QCOMPARE(read->decodes(i), i < 5 ? 1 : 0);
    }

    void aCursorOrBitmapIsRefusedAndTheIconStays_data()
    {
        QTest::addColumn<Picture::Kind>("kind");
        QTest::newRow("cursor") << Picture::Kind::Cursor;
        QTest::newRow("bitmap") << Picture::Kind::Bitmap;
    }

    void aCursorOrBitmapIsRefusedAndTheIconStays()
    {
        QFETCH(Picture::Kind, kind);
        Fixture f;
        const PicturePtr icon = pictureOf(QStringLiteral("16 32 256"));
        f.form.setIcon(icon);
        try {
            f.form.setIcon(pictureOf(QStringLiteral("32"), kind));
            QFAIL("a picture that is no icon was taken");
        } catch (const RuntimeError &error) {
            QCOMPARE(error.number(), int(ErrorNumber::InvalidPicture));
        }
        QCOMPARE(f.form.Icon(), icon);
        QCOMPARE(sorted(f.windowIcon().availableSizes()), sorted(sizesOf(QStringLiteral("16 32"))));
    }
};

QTEST_MAIN(WindowIconTest)
#include "WindowIconTest.moc"
