// SPDX-License-Identifier: MIT
// The icon decoder, pixel for pixel: every depth and compression, masks where Windows
// applies them, damaged entries left out, and Qt's own reader as a second opinion.
#include "pictures/IconDecoder.h"
#include "FuzzSeeds.h"
#include "HostileIcons.h"
#include "IconFileWriter.h"
#include "ShownImages.h"
#include "base/RuntimeError.h"
#include "pictures/FilePictureLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtTest>

#include <functional>

using pictures::FilePictureLoader;
using pictures::IconDecoder;
using pictures::Picture;
using pictures::PicturePtr;
using pictures::WorkBudget;
using testing_support::FuzzSeeds;
using testing_support::HostileIcons;
using testing_support::IconFileWriter;
using Bitmap = IconFileWriter::Bitmap;

// Builds icon and cursor files in memory, decodes them and checks the outcome against pictures,
// counts or limits worked out separately. Small helpers make a bitmap and its expected picture
// from one table and one mask rule, so the two agree pixel by pixel. IconFileWriter turns the
// bitmap into file bytes, which go straight to the decoder or, for the tests of cost and showing,
// through FilePictureLoader. A data slot fills the columns that its test slot fetches by name and
// type; the metatype declarations here let bitmaps and entries be such columns.
Q_DECLARE_METATYPE(Bitmap)
Q_DECLARE_METATYPE(IconFileWriter::Entry)

namespace {

constexpr int kW = 5; // not a multiple of 8 or 32: every row is padded
constexpr int kH = 3;

// The sixteen colours all differ, so a wrong palette index shows as a wrong colour. indexed()
// takes them from the front: 1 bpp uses red and green alone.
const QRgb kColours[] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 255, 0),
                         qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0),
                         qRgb(128, 64, 32), qRgb(1, 2, 3),     qRgb(200, 100, 50),  qRgb(9, 99, 199),
                         qRgb(77, 66, 55),  qRgb(10, 20, 30),  qRgb(250, 240, 230), qRgb(33, 133, 233)};

// A view, not a copy: the array must stay alive and unchanged for as long as the span is read.
std::span<const std::uint8_t> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const std::uint8_t *>(data.constData()), static_cast<std::size_t>(data.size())};
}

// Sets the geometry and depth alone; palette, pixels and mask are left for the caller. The header
// sizes used below are 12 (core), 40 (info), 108 (V4) and 124 (V5).
Bitmap sized(int width, int height, int bpp, std::uint32_t headerSize = 40)
{
    Bitmap b;
    b.width = width;
    b.height = height;
    b.bpp = bpp;
    b.headerSize = headerSize;
    return b;
}

// Every file a test decodes passes here. With ORVANTO_FUZZ_SEEDS set to a folder, each is
// also written there, named by its hash: that is how the fuzz target's seed corpus is made.
IconDecoder::Result decode(const QByteArray &file)
{
    FuzzSeeds::write("ORVANTO_FUZZ_SEEDS", file);
    return IconDecoder::decode(bytesOf(file));
}

// setPixel stores the value as it is given in this format, so the callback must return colours
// that are already premultiplied. That is why expected values with partial alpha go through
// qPremultiply, while opaque ones and 0u need nothing.
QImage imageOf(int w, int h, const std::function<QRgb(int, int)> &pixel)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, pixel(x, y));
    return image;
}

// With five columns this cuts out x = 0 and 3 in row 0, x = 2 in row 1, and x = 1 and 4 in row 2.
// No two rows are alike, so a mask read upside down or one row off fails the comparison.
bool maskedAt(int x, int y)
{
    return (x + y) % 3 == 0;
}

// Row by row from the top, in the same order as Bitmap::pixels, so that one index serves both.
std::vector<bool> mask(int w, int h)
{
    std::vector<bool> m;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m.push_back(maskedAt(x, y));
    return m;
}

// A palette image whose pixels walk through the palette, cut out by the mask.
Bitmap indexed(int bpp, std::uint32_t headerSize = 40, int width = kW)
{
    Bitmap b = sized(width, kH, bpp, headerSize);
    // 8 bpp would allow 256 colours but kColours has 16, so both 4 and 8 bpp use the same sixteen.
    // At 16 colours row 0 holds the indices 0, 7, 14, 5, 12 and row 1 starts at 3.
    const int colours = std::min(1 << bpp, 16);
    b.palette.assign(std::begin(kColours), std::begin(kColours) + colours);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < width; ++x)
            b.pixels.push_back(static_cast<std::uint32_t>((x * 7 + y * 3) % colours));
    b.transparent = mask(width, kH);
    return b;
}

// Asks maskedAt rather than b.transparent, so it fits only bitmaps that carry the mask made by
// mask(). A masked pixel is expected as 0, fully clear, whatever its palette colour.
QImage expectedIndexed(const Bitmap &b)
{
    return imageOf(b.width, b.height, [&](int x, int y) {
        return maskedAt(x, y) ? 0u : b.palette[b.pixels[std::size_t(y) * std::size_t(b.width) + std::size_t(x)]];
    });
}

// A direct-colour image from a table of stored values and the colours they stand for.
Bitmap direct(int bpp, const std::vector<std::pair<std::uint32_t, QRgb>> &values, QImage &expected, bool masked,
              std::uint32_t headerSize = 40, int width = kW)
{
    Bitmap b = sized(width, kH, bpp, headerSize);
    // The table repeats along the whole image and not per row: pixel i takes entry i % size. The
    // expected picture below uses the same index, y * width + x, and the two must change together.
    for (int i = 0; i < width * kH; ++i)
        b.pixels.push_back(values[static_cast<std::size_t>(i) % values.size()].first);
    // The mask is stored whatever `masked` says; that flag changes only the expected picture. With
    // false the test therefore claims that the decoder ignores a mask that is present, and a
    // caller wanting no mask at all has to clear it afterwards.
    b.transparent = mask(width, kH);
    expected = imageOf(width, kH, [&](int x, int y) {
        const QRgb colour = values[static_cast<std::size_t>(y * width + x) % values.size()].second;
        return masked && maskedAt(x, y) ? 0u : colour;
    });
    return b;
}

QImage single(const QByteArray &file)
{
    const IconDecoder::Result result = decode(file);
    // Any other number of images gives a null picture, so the caller's comparison fails instead of
    // front() being called on an empty list.
    return result.images.size() == 1 ? result.images.front().image : QImage();
}

// The sound entry that broken ones are derived from or placed beside. Its pixels run from the top
// row, so 0x778899 is at (0, 1), and the one masked pixel is (1, 0); brokenEntriesAreLeftOut
// checks both.
const Bitmap kGood = [] {
    Bitmap b = sized(2, 2, 24);
    b.pixels = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    b.transparent = {false, true, false, false};
    return b;
}();

QImage filled(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 128));
    return image;
}

// Image formats come from plugins found at run time, so this can differ between machines with the
// same build.
bool qtReadsIcons()
{
    return QImageReader::supportedImageFormats().contains("ico");
}

} // namespace

// QtTest calls each private slot as a test, and first runs the slot of the same name ending in
// _data, if there is one, to fill its rows. Renaming one of a pair without the other leaves the
// test without its data.
class IconDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void depths_data()
    {
        QTest::addColumn<Bitmap>("bitmap");
        QTest::addColumn<QImage>("expected");

        // Width 37 leaves a remainder at each depth below 8: at 1 bpp four full bytes and 5
        // pixels, at 2 bpp nine bytes and 1 pixel, at 4 bpp eighteen bytes and 1 pixel. Width 5
        // alone would hardly exercise the whole bytes.
        for (int bpp : {1, 2, 4, 8}) {
            const Bitmap b = indexed(bpp);
            QTest::addRow("%d bpp with mask", bpp) << b << expectedIndexed(b);
            const Bitmap wide = indexed(bpp, 40, 37); // whole bytes of pixels, then the rest
            QTest::addRow("%d bpp with mask, long rows", bpp) << wide << expectedIndexed(wide);
        }
        // In the bitmap format a core header is followed by palette entries of three bytes instead
        // of four, and its width and height are 16-bit fields, so this row covers a separate
        // layout.
        const Bitmap core = indexed(4, 12);
        QTest::newRow("4 bpp, core header") << core << expectedIndexed(core);
        const Bitmap v5 = indexed(8, 124);
        QTest::newRow("8 bpp, V5 header") << v5 << expectedIndexed(v5);

        QImage expected;
        // Five bits have to widen to the full range: 31 becomes 255, not 248. 0x4210 holds 16 in
        // each channel, and 16 becomes 132 (16 * 255 / 31, rounded).
        Bitmap b = direct(16,
                          {{0x7C00, qRgb(255, 0, 0)},
                           {0x03E0, qRgb(0, 255, 0)},
                           {0x001F, qRgb(0, 0, 255)},
                           {0x4210, qRgb(132, 132, 132)},
                           {0x7FFF, qRgb(255, 255, 255)}},
                          expected, true);
        QTest::newRow("16 bpp 5-5-5") << b << expected;

        // Green has six bits here, so the middle grey is not neutral: 0x8410 holds 16, 32, 16,
        // which widen to 132, 130, 132. Reading green with five bits would give another value.
        b = direct(16,
                   {{0xF800, qRgb(255, 0, 0)},
                    {0x07E0, qRgb(0, 255, 0)},
                    {0x001F, qRgb(0, 0, 255)},
                    {0x8410, qRgb(132, 130, 132)},
                    {0xFFFF, qRgb(255, 255, 255)}},
                   expected, true);
        // Compression 3 means that the channel masks are given in the file. Without it these same
        // 16-bit values would be read as 5-5-5.
        b.compression = 3;
        b.masks = {0xF800, 0x07E0, 0x001F};
        QTest::newRow("16 bpp 5-6-5 bit fields") << b << expected;

        const std::vector<std::pair<std::uint32_t, QRgb>> rgb = {
            {0xFF0000, qRgb(255, 0, 0)}, {0x00FF00, qRgb(0, 255, 0)}, {0x123456, qRgb(0x12, 0x34, 0x56)}};
        b = direct(24, rgb, expected, true);
        QTest::newRow("24 bpp with mask") << b << expected;
        b = direct(24, rgb, expected, true, 108);
        QTest::newRow("24 bpp, V4 header") << b << expected;
        b = direct(24, rgb, expected, true, 40, 37);
        QTest::newRow("24 bpp, long rows") << b << expected;

        // Real alpha: the mask (set on visible pixels too) is ignored.
        b = direct(32,
                   {{0xFFFF0000, qRgb(255, 0, 0)},
                    {0x80FF8000, qPremultiply(qRgba(255, 128, 0, 128))},
                    {0x00FFFFFF, 0u},
                    {0x40102030, qPremultiply(qRgba(0x10, 0x20, 0x30, 0x40))}},
                   expected, false);
        QTest::newRow("32 bpp with alpha ignores its mask") << b << expected;
        // Four opaque pixels, four clear ones and one half clear make a period of nine. As 37 % 9
        // is 1, each row starts one step further into the table than the row above, so the runs
        // fall at different positions in every row.
        b = direct(32,
                   {{0xFFFF0000, qRgb(255, 0, 0)},
                    {0xFF00FF00, qRgb(0, 255, 0)},
                    {0xFF0000FF, qRgb(0, 0, 255)},
                    {0xFF123456, qRgb(0x12, 0x34, 0x56)},
                    {0, 0u},
                    {0, 0u},
                    {0, 0u},
                    {0, 0u},
                    {0x80FF8000, qPremultiply(qRgba(255, 128, 0, 128))}},
                   expected, false, 40, 37);
        QTest::newRow("32 bpp with alpha, runs of opaque and clear") << b << expected;

        // Alpha zero everywhere: drawn by the mask, opaque elsewhere.
        b = direct(32,
                   {{0x00FF0000, qRgb(255, 0, 0)}, {0x00000000, qRgb(0, 0, 0)}, {0x00123456, qRgb(0x12, 0x34, 0x56)}},
                   expected, true);
        QTest::newRow("32 bpp without alpha uses its mask") << b << expected;

        // Channels in an unusual order, alpha mask in a V5 header.
        b = direct(32,
                   {{0xFF0000FF, qRgb(255, 0, 0)},
                    {0x80008000, qPremultiply(qRgba(0, 128, 0, 128))},
                    {0xFFFF0000, qRgb(0, 0, 255)}},
                   expected, false, 124);
        // Red is the lowest byte here, so 0xFF0000FF is opaque red and not blue. The fourth mask
        // names the alpha bits: 0x80008000 has alpha 128 and green 128, premultiplied to 64.
        b.compression = 3;
        b.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
        QTest::newRow("32 bpp bit fields with alpha, V5 header") << b << expected;

        // Bit fields after a plain info header carry no alpha: the mask decides.
        b = direct(32, {{0x00FF0000, qRgb(255, 0, 0)}, {0x0000FF00, qRgb(0, 255, 0)}}, expected, true);
        b.compression = 3;
        b.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
        QTest::newRow("32 bpp bit fields after an info header") << b << expected;

        b = direct(24, rgb, expected, false);
        // Has to come after direct(), which always fills in a mask. The expected picture was made
        // with masked = false, so every pixel keeps its colour.
        b.transparent.clear();
        QTest::newRow("24 bpp with no mask written is opaque") << b << expected;
        b = direct(24, rgb, expected, false, 40, 37);
        b.transparent.clear();
        QTest::newRow("24 bpp, long rows with no mask written") << b << expected;

        b = direct(32, {{0x00FF0000, qRgb(255, 0, 0)}, {0x00123456, qRgb(0x12, 0x34, 0x56)}}, expected, true, 40, 37);
        QTest::newRow("32 bpp without alpha, long rows, uses its mask") << b << expected;

        // A single pixel with alpha is enough for the mask to be ignored, wherever it is
        // in a long row: with the first pixels, or among the last few.
        for (const int x : {0, 36}) {
            // The table has one entry for each of the 37 * 3 pixels, so it never repeats and
            // exactly one pixel has alpha. The others are then expected clear, although their
            // colour is 0x102030: had the mask been used, the unmasked ones would be opaque.
            std::vector<std::pair<std::uint32_t, QRgb>> values(std::size_t{37} * kH, {0x00102030, 0u});
            values[static_cast<std::size_t>(x)] = {0x80FF8000, qPremultiply(qRgba(255, 128, 0, 128))};
            b = direct(32, values, expected, false, 40, 37);
            QTest::addRow("32 bpp whose only alpha is pixel %d of a long row", x) << b << expected;
        }
    }

    void depths()
    {
        QFETCH(Bitmap, bitmap);
        QFETCH(QImage, expected);
        const IconDecoder::Result result = decode(IconFileWriter::icon({IconFileWriter::entryFor(bitmap)}));
        QCOMPARE(result.kind, Picture::Kind::Icon);
        // The count is checked before front() is used; QCOMPARE leaves the function when it fails,
        // so the lines below can rely on one image.
        QCOMPARE(result.images.size(), 1u);
        QCOMPARE(result.images.front().image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(result.images.front().image, expected);
        // The depth reported is that of the stored bitmap, such as 1 or 24, although the decoded
        // image itself is 32 bits per pixel.
        QCOMPARE(result.images.front().bitDepth, bitmap.bpp);
    }

    void premultipliesEveryColourAndAlphaAsQtDoes()
    {
        // Pixel (x, y) has every channel x and alpha y: all 65536 pairs, in runs of four.
        Bitmap b = sized(256, 256, 32);
        // Grey x at alpha y is stored without premultiplying. For x = 200 and y = 128 the result
        // must be 100. The comparison is exact, so a rounding that differs from qPremultiply by
        // one in any pair fails.
        for (std::uint32_t y = 0; y < 256; ++y)
            for (std::uint32_t x = 0; x < 256; ++x)
                b.pixels.push_back(y << 24 | x << 16 | x << 8 | x);
        const QByteArray file = IconFileWriter::icon({IconFileWriter::entryFor(b)});
        const IconDecoder::Result result = IconDecoder::decode(bytesOf(file)); // too large a fuzz seed
        QCOMPARE(result.images.size(), 1u);
        QCOMPARE(result.images.front().image,
                 imageOf(256, 256, [](int x, int y) { return qPremultiply(qRgba(x, x, x, y)); }));
    }

    // A pixel may name a colour that the palette lacks. With three colours, index 3 is just past
    // the end and 200 far past it; both give opaque black, and the entry is kept instead of being
    // refused.
    void shortPaletteDrawsBlack()
    {
        Bitmap b = sized(4, 1, 8);
        b.palette = {kColours[0], kColours[1], kColours[2]};
        b.pixels = {0, 2, 3, 200};
        b.transparent = {false, false, false, false};
        const QImage expected = imageOf(4, 1, [](int x, int) {
            return std::array<QRgb, 4>{kColours[0], kColours[2], qRgb(0, 0, 0), qRgb(0, 0, 0)}[std::size_t(x)];
        });
        QCOMPARE(single(IconFileWriter::icon({IconFileWriter::entryFor(b)})), expected);
    }

    void runLengths_data()
    {
        // RLE rows are stored from the bottom up. In the first case 0301 0202 gives 1 1 1 2 2 for
        // the bottom row; the literal 3 2 1 and one 4 leave the last pixel of the middle row at 0;
        // the move skips two pixels of the top row before three 5s.
        QTest::addColumn<int>("bpp");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<int>>("indices"); // top row first
        // Runs, a literal run with its padding, a move, end of line and end of bitmap.
        QTest::newRow("RLE8") << 8
                              << QByteArray::fromHex("0301"
                                                     "0202"
                                                     "0000"
                                                     "0003030201"
                                                     "00"
                                                     "0104"
                                                     "0000"
                                                     "00020200"
                                                     "0305"
                                                     "0001")
                              << QList<int>{0, 0, 5, 5, 5, 3, 2, 1, 4, 0, 1, 1, 1, 2, 2};
        // RLE4 runs alternate between two nibbles, so 0512 gives 1 2 1 2 1. The literal of three
        // pixels takes two bytes, 34 50, whose last nibble is unused; two bytes are already even,
        // so no padding byte follows. The top row is never written and stays at index 0.
        QTest::newRow("RLE4") << 4
                              << QByteArray::fromHex("0512"
                                                     "0000"
                                                     "00033450"
                                                     "0266"
                                                     "0000"
                                                     "0001")
                              << QList<int>{0, 0, 0, 0, 0, 3, 4, 5, 6, 6, 1, 2, 1, 2, 1};
        // Data that ends early still gives an image: the pixels reached keep their values and the
        // rest are index 0. Uncompressed rows cut short are refused instead, as
        // brokenEntriesAreLeftOut checks.
        QTest::newRow("RLE8 cut short") << 8
                                        << QByteArray::fromHex("0301"
                                                               "00")
                                        << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    }

    void runLengths()
    {
        QFETCH(int, bpp);
        QFETCH(QByteArray, data);
        QFETCH(QList<int>, indices);
        // Taken for its palette, mask and size of 15 pixels; each list of indices must have as
        // many.
        Bitmap b = indexed(bpp);
        b.compression = bpp == 8 ? 1 : 2;
        b.rle = data;
        // Replaces the pixels with the indices the run lengths should unpack to, so that
        // expectedIndexed can work out the picture from the same bitmap.
        for (std::size_t i = 0; i < b.pixels.size(); ++i)
            b.pixels[i] = static_cast<std::uint32_t>(indices[static_cast<qsizetype>(i)]);
        QCOMPARE(single(IconFileWriter::icon({IconFileWriter::entryFor(b)})), expectedIndexed(b));
    }

    void bitmapHeaderOverDirectory()
    {
        IconFileWriter::Entry entry = IconFileWriter::entryFor(indexed(4));
        // From here on the directory contradicts the bitmap's own header, which says 5 x 3 at 4
        // bpp. The size of 8 would not even cover the 40-byte header, and the picture must still
        // come out whole.
        entry.width = 48;
        entry.height = 16;
        entry.colorCount = 2;
        entry.bitCountOrHotY = 32;
        entry.size = 8; // many writers get the size wrong
        const IconDecoder::Result result = decode(IconFileWriter::file(1, {entry}, std::nullopt, 0x1234));
        QCOMPARE(result.images.size(), 1u);
        QCOMPARE(result.images.front().image, expectedIndexed(indexed(4)));
        QCOMPARE(result.images.front().bitDepth, 4);
    }

    void brokenEntriesAreLeftOut_data()
    {
        QTest::addColumn<IconFileWriter::Entry>("broken");
        // Works on a copy, so each row differs from the sound bitmap by its own change alone. The
        // header fields it sets only alter what is claimed: the pixels remain those of a 2 x 2
        // image.
        auto withBitmap = [](auto change) {
            Bitmap b = kGood;
            change(b);
            return IconFileWriter::entryFor(b);
        };
        IconFileWriter::Entry pastEnd = IconFileWriter::entryFor(kGood);
        pastEnd.offset = 1'000'000;
        QTest::newRow("offset past the end") << pastEnd;
        // An icon's bitmap header counts the colour rows and the mask rows together, so its height
        // is twice that of the image. This makes the claim 65535 square.
        QTest::newRow("65535 x 65535") << withBitmap([](Bitmap &b) {
            b.headerWidth = 65535;
            b.headerHeight = 2 * 65535;
        });
        QTest::newRow("wider than the limit")
            << withBitmap([](Bitmap &b) { b.headerWidth = IconDecoder::kMaxSide + 1; });
        QTest::newRow("no width") << withBitmap([](Bitmap &b) { b.headerWidth = 0; });
        QTest::newRow("negative height") << withBitmap([](Bitmap &b) { b.headerHeight = -4; });
        QTest::newRow("7 bpp") << withBitmap([](Bitmap &b) { b.bpp = 7; });
        QTest::newRow("RLE8 at 24 bpp") << withBitmap([](Bitmap &b) { b.compression = 1; });
        QTest::newRow("unknown compression") << withBitmap([](Bitmap &b) { b.compression = 4; });
        QTest::newRow("unknown header size") << withBitmap([](Bitmap &b) { b.headerSize = 99; });
        // The mask comes after the colour rows. Clearing it makes the colour rows the end of the
        // data, so that the dropped byte is one of theirs.
        QTest::newRow("colour rows cut short") << withBitmap([](Bitmap &b) {
            b.transparent.clear();
            b.dropLastByte = true;
        });
        // The header claims 255 colours, 1020 bytes of palette, while four colours and a few short
        // rows are stored. The pixels are set to 0 so that they stay within those four, leaving
        // the palette's claimed length as the only fault.
        Bitmap paletted = indexed(8);
        paletted.colorsUsed = 255;
        paletted.palette.resize(4);
        paletted.pixels.assign(paletted.pixels.size(), 0);
        QTest::newRow("palette past the end") << IconFileWriter::entryFor(paletted);

        QByteArray png = IconFileWriter::png(filled(8, 8));
        QByteArray huge = png;
        // A PNG has 8 bytes of signature, then 4 of chunk length and 4 of chunk name, so width and
        // height are the eight bytes from 16 on, high byte first. Each is set to 0xFFFF, 65535.
        huge.replace(16, 8, QByteArray::fromHex("0000ffff0000ffff"));
        IconFileWriter::Entry entry;
        entry.data = huge;
        QTest::newRow("PNG claiming 65535 x 65535") << entry;
        // The signature and the header chunk take 33 bytes, so the size can still be read but no
        // image data follows.
        entry.data = png.left(40);
        QTest::newRow("PNG cut short") << entry;
        entry.data = IconFileWriter::png(filled(IconDecoder::kMaxPngSide + 1, 1));
        QTest::newRow("PNG wider than the limit") << entry;
    }

    void brokenEntriesAreLeftOut()
    {
        QFETCH(IconFileWriter::Entry, broken);
        // Alone, the entry must give nothing; beside a sound one, it must not take that one down
        // with it. Both are checked, as a decoder that gave up on the whole file would pass the
        // first check.
        const IconDecoder::Result alone = decode(IconFileWriter::icon({broken}));
        QVERIFY(alone.images.empty());
        // Last in the file: a size field is not trusted, so an entry may run on to the end.
        const IconDecoder::Result mixed = decode(IconFileWriter::icon({IconFileWriter::entryFor(kGood), broken}));
        QCOMPARE(mixed.images.size(), 1u);
        QCOMPARE(mixed.images.front().image.size(), QSize(2, 2));
        QCOMPARE(mixed.images.front().image.pixel(1, 0), 0u);
        QCOMPARE(mixed.images.front().image.pixel(0, 1), qRgb(0x77, 0x88, 0x99));
    }

    void directoryCutShortKeepsWhatItHolds()
    {
        // The header announces three entries while one is given: the count is not taken at its
        // word, and the one entry still gives its image. Five bytes are less than the 6-byte file
        // header, and a directory of no entries gives no images either.
        QByteArray file = IconFileWriter::file(1, {IconFileWriter::entryFor(kGood)}, 3);
        QCOMPARE(decode(file).images.size(), 1u);
        QVERIFY(decode(file.left(5)).images.empty());
        QVERIFY(decode(IconFileWriter::file(1, {})).images.empty());
    }

    void fileEndsInsideItsHeader_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("length");
        for (const int type : {1, 2})
            for (int length = 0; length < 6; ++length)
                QTest::addRow("type %d, %d bytes", type, length) << type << length;
    }

    void fileEndsInsideItsHeader()
    {
        QFETCH(int, type);
        QFETCH(int, length);
        // The complete file is built first and then cut, so each length from 0 to 5 is a true
        // beginning of a valid file. The type is in bytes 2 and 3, which is why the kind is only
        // checked from length 4.
        const QByteArray file =
            IconFileWriter::file(static_cast<std::uint16_t>(type), {IconFileWriter::entryFor(kGood)});
        const IconDecoder::Result result = decode(file.left(length));
        QVERIFY(result.images.empty());
        QCOMPARE(result.work.attempts, 0);
        if (length >= 4) // the type word is there: it is told, though nothing follows
            QCOMPARE(result.kind, type == 2 ? Picture::Kind::Cursor : Picture::Kind::Icon);
    }

    void sameBytesAreDecodedOnce()
    {
        // Cursor entries naming one bitmap three times, each with its own hot spot, and a PNG
        // refused late (its last row's filter does not exist) twice: one decode each.
        IconFileWriter::Entry good = IconFileWriter::entryFor(kGood);
        IconFileWriter::Entry broken;
        broken.data = HostileIcons::blankPng(4, 4, 5);
        // The first byte after the directory: a 6-byte header and five records of 16 bytes, 86.
        // The sound bitmap starts there and the PNG follows it directly, so the later entries'
        // offsets depend on the data being written in entry order without gaps.
        constexpr std::uint32_t kFirst = 6 + 5 * 16;
        std::vector<IconFileWriter::Entry> entries;
        for (std::uint16_t i = 0; i < 5; ++i) {
            IconFileWriter::Entry e = i % 2 ? broken : good;
            if (i >= 2) { // the data is written once, by the first two
                e.offset = i % 2 ? kFirst + static_cast<std::uint32_t>(good.data.size()) : kFirst;
                e.data.clear();
                e.size = static_cast<std::uint32_t>((i % 2 ? broken : good).data.size());
            }
            // The hot spot is the entry's own number. Entries 0, 2 and 4 are the sound ones, so
            // the images must come out with x = 0, 2 and 4: one decode is shared, the hot spots
            // are not.
            e.planesOrHotX = i;
            entries.push_back(e);
        }
        const IconDecoder::Result result = decode(IconFileWriter::file(2, entries));
        QCOMPARE(result.images.size(), 3u);
        QCOMPARE(result.work.attempts, 2);
        for (std::size_t i = 0; i < 3; ++i) {
            QCOMPARE(result.images[i].hotSpot.x(), int(2 * i));
            QCOMPARE(result.images[i].image.size(), QSize(2, 2));
        }
        QCOMPARE(result.images[2].image, result.images[0].image);
    }

    void hostileFilesCostWhatTheyCanShow_data()
    {
        // Three tests use these rows, each fetching only the columns it needs, so a column changed
        // here has to be followed in all of them. Each hostile file comes in full size and again
        // as a small one marked as a seed.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("minImages");
        QTest::addColumn<int>("maxImages");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("bytesOnce");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("shownAttempts");
        QTest::addColumn<QByteArray>("clean");
        QTest::addColumn<bool>("seed");
        for (const bool seed : {false, true})
            for (const HostileIcons::File &f :
                 HostileIcons::all(seed ? HostileIcons::Size::Seed : HostileIcons::Size::Full))
                QTest::addRow("%s%s", f.name.c_str(), seed ? ", small" : "")
                    << f.bytes << f.minImages << f.maxImages << f.attempts << f.bytesOnce << f.plain << f.shownAttempts
                    << f.clean << seed;
    }

    // Every image decoded, as an icon of them all would hold them: no more work than the file
    // can show. A PNG under an icon's name is one image, read by the same rules.
    void hostileFilesCostWhatTheyCanShow()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, minImages);
        QFETCH(int, maxImages);
        QFETCH(int, attempts);
        QFETCH(bool, bytesOnce);
        QFETCH(bool, plain);
        QFETCH(bool, seed);
        if (plain) {
            if (seed)
                FuzzSeeds::write("ORVANTO_FUZZ_PNG_SEEDS", file);
            // Stays 0 when the loader refuses the file, so a refusal passes only where minImages
            // is 0. An error with any number other than InvalidPicture fails the test.
            int images = 0;
            try {
                images = int(FilePictureLoader::fromBytes(file, QStringLiteral("a.ico"))->everyImage().size());
            } catch (const base::RuntimeError &error) {
                QCOMPARE(error.number(), int(base::ErrorNumber::InvalidPicture));
            }
            QVERIFY2(images >= minImages && images <= maxImages, qPrintable(QString::number(images)));
            QVERIFY(IconDecoder::decode(bytesOf(file)).images.empty()); // no icon
            return;
        }
        // The small ones are fuzz seeds; the full-size ones would make the corpus huge.
        const IconDecoder::Result result = seed ? decode(file) : IconDecoder::decode(bytesOf(file));
        QVERIFY2(int(result.images.size()) >= minImages && int(result.images.size()) <= maxImages,
                 qPrintable(QString::number(result.images.size())));
        for (const Picture::Entry &entry : result.images)
            QVERIFY(entry.image.width() <= IconDecoder::kMaxPngSide &&
                    entry.image.height() <= IconDecoder::kMaxPngSide);
        // The work: entries tried, and bytes read or measured, none twice where none differ.
        QCOMPARE(result.work.attempts, attempts);
        // Where no bytes are shared between differing readings, the total may not exceed the
        // file's length. Otherwise the limit is the budget plus one file length.
        const qint64 mostBytes = bytesOnce ? file.size() : WorkBudget::kMaxBytes + file.size();
        QVERIFY2(result.work.bytes <= mostBytes, qPrintable(QString::number(result.work.bytes)));
        QVERIFY(result.work.pixels <= WorkBudget::kMaxPixels);
    }

    // Chosen and shown, as the program shows a file: only the images the windows ask are
    // tried, each once; a file that can show nothing is refused as LoadPicture refuses it.
    void hostileFilesShownCostWhatTheyShow()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, maxImages);
        QFETCH(bool, plain);
        QFETCH(int, shownAttempts);
        PicturePtr picture;
        try {
            picture = FilePictureLoader::fromBytes(file, QStringLiteral("a.ico"));
        } catch (const base::RuntimeError &error) {
            QCOMPARE(error.number(), int(base::ErrorNumber::InvalidPicture));
        }
        // Works both ways: a file that can show something must load, and one with maxImages of 0
        // must be refused.
        QCOMPARE(bool(picture), maxImages > 0);
        if (!picture) {
            if (!plain) { // what refusing it cost
                WorkBudget::Work spent;
                // A refused file leaves no picture to ask for its work, so the same bytes are read
                // again with a counter to fill.
                QVERIFY(!IconDecoder::read(file, &spent));
                QCOMPARE(spent.attempts, shownAttempts);
            }
            return;
        }
        // Asking for the images is what makes them decode, so this loop has to run before the
        // attempts and the decodes per image are counted.
        for (const QImage &image : ShownImages::of(*picture))
            QVERIFY(!image.isNull() && image.width() <= IconDecoder::kMaxPngSide);
        QCOMPARE(picture->work().attempts, shownAttempts);
        for (std::size_t i = 0; i < picture->size(); ++i)
            QVERIFY(picture->decodes(i) <= 1);
    }

    // QtTest looks data up by the test's name, so a test that shares another's rows needs a slot
    // of its own to pass the call on.
    void hostileFilesShownCostWhatTheyShow_data() { hostileFilesCostWhatTheyCanShow_data(); }

    // Each hostile file's twin, the same directory as an encoder would have written it, shows
    // images: it is what the benchmarks set the hostile file's cost against.
    void hostileFilesHaveSoundTwins()
    {
        QFETCH(QByteArray, clean);
        const PicturePtr picture = FilePictureLoader::fromBytes(clean, QStringLiteral("a.ico"));
        QVERIFY(!ShownImages::of(*picture).empty());
    }

    void hostileFilesHaveSoundTwins_data() { hostileFilesCostWhatTheyCanShow_data(); }

    void everyEntryInOrder()
    {
        // Widened from 5 to 7 columns without rearranging the pixels; the new ones are index 1 and
        // unmasked. The content no longer means anything, which is fine as only the sizes are
        // compared: 2 x 2, 7 x 3 and 9 x 4 tell the three entries apart.
        Bitmap big = indexed(8);
        big.width = 7;
        big.pixels.resize(std::size_t{7} * kH, 1);
        big.transparent.resize(std::size_t{7} * kH, false);
        const QImage png = filled(9, 4);
        IconFileWriter::Entry pngEntry;
        pngEntry.data = IconFileWriter::png(png);
        const IconDecoder::Result result =
            decode(IconFileWriter::icon({IconFileWriter::entryFor(kGood), IconFileWriter::entryFor(big), pngEntry}));
        QCOMPARE(result.images.size(), 3u);
        QCOMPARE(result.images[0].image.size(), QSize(2, 2));
        QCOMPARE(result.images[1].image.size(), QSize(7, 3));
        QCOMPARE(result.images[2].image.size(), QSize(9, 4));
    }

    void cursorKeepsItsHotSpot()
    {
        IconFileWriter::Entry entry = IconFileWriter::entryFor(kGood);
        // In a cursor's directory these two fields hold the hot spot, not planes and bit count.
        // The depth of 24 must therefore come from the bitmap's header, as the directory field
        // says 0.
        entry.planesOrHotX = 1;
        entry.bitCountOrHotY = 0;
        const IconDecoder::Result result = decode(IconFileWriter::file(2, {entry}));
        QCOMPARE(result.kind, Picture::Kind::Cursor);
        QCOMPARE(result.images.size(), 1u);
        QCOMPARE(result.images.front().hotSpot, QPoint(1, 0));
        QCOMPARE(result.images.front().bitDepth, 24);
    }

    void pngEntries_data()
    {
        QTest::addColumn<QImage>("source");
        QTest::addColumn<int>("depth");
        QImage alpha(17, 9, QImage::Format_ARGB32);
        // The factors keep the channels in range without wrapping: red reaches 16 * 15 = 240 and
        // green 8 * 28 = 224. Alpha does wrap, which spreads it over clear, partial and nearly
        // opaque pixels.
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x)
                alpha.setPixel(x, y, qRgba(x * 15, y * 28, 200, (x * 31 + y * 7) % 256));
        QTest::newRow("RGBA") << alpha << 32;
        // Going through RGB32 drops the alpha first, so the palette holds opaque colours and the
        // expected depth is 8.
        QImage palette = alpha.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("palette") << palette << 8;
    }

    void pngEntries()
    {
        QFETCH(QImage, source);
        QFETCH(int, depth);
        IconFileWriter::Entry entry;
        entry.data = IconFileWriter::png(source);
        const IconDecoder::Result result = decode(IconFileWriter::icon({entry}));
        QCOMPARE(result.images.size(), 1u);
        QCOMPARE(result.images.front().image, source.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(result.images.front().bitDepth, depth);
    }

    void entriesSharingBytesStayWithinTheBudget()
    {
        // One 1024 x 1024 RLE image of a few bytes, named by many entries.
        Bitmap b = sized(IconDecoder::kMaxSide, IconDecoder::kMaxSide, 8);
        b.compression = 1;
        b.palette = {kColours[0]};
        // Just the end-of-bitmap code, so every pixel is index 0: two bytes of data that stand for
        // a full image of the largest side.
        b.rle = QByteArray::fromHex("0001");
        IconFileWriter::Entry shared = IconFileWriter::entryFor(b);
        constexpr int kEntries = 80;
        // All 80 entries point to the first byte after the directory, 6 + 16 * 80 = 1286, and so
        // name the same bitmap.
        shared.offset = 6 + 16 * kEntries;
        std::vector<IconFileWriter::Entry> entries(kEntries, shared);
        // Not through decode(): as a fuzz seed, each of its mutants would decode 4 M pixels.
        const QByteArray file = IconFileWriter::icon(entries);
        const IconDecoder::Result result = IconDecoder::decode(bytesOf(file));
        const std::int64_t perImage = std::int64_t{IconDecoder::kMaxSide} * IconDecoder::kMaxSide;
        // Images are kept until the pixel budget is used up and the rest are left out. The test
        // reaches that limit only while the quotient is below the 80 entries asked for.
        QCOMPARE(static_cast<std::int64_t>(result.images.size()), WorkBudget::kMaxPixels / perImage);
    }

    void sameAsQtWhereQtIsRight_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("8 bpp") << IconFileWriter::icon({IconFileWriter::entryFor(indexed(8))});
        // direct() needs somewhere to put its expected picture, but here Qt's reader supplies the
        // comparison. That is why the colours in the table below can all be 0.
        QImage ignored;
        Bitmap alpha = direct(32, {{0xFFFF0000, 0}, {0x80FF8000, 0}, {0x00FFFFFF, 0}, {0x40102030, 0}}, ignored, false);
        QTest::newRow("32 bpp with alpha") << IconFileWriter::icon({IconFileWriter::entryFor(alpha)});
        QImage source(16, 16, QImage::Format_ARGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                source.setPixel(x, y, qRgba(x * 16, y * 16, 99, x * y));
        IconFileWriter::Entry png;
        png.data = IconFileWriter::png(source);
        png.width = png.height = 16;
        QTest::newRow("PNG") << IconFileWriter::icon({png});
    }

    void sameAsQtWhereQtIsRight()
    {
        if (!qtReadsIcons())
            QSKIP("Qt's ICO image plugin is not installed");
        QFETCH(QByteArray, file);
        // The buffer reads from `file` without copying it, so the array has to outlive the reader.
        QBuffer buffer(&file);
        QImageReader reader(&buffer, "ico");
        const QImage qt = reader.read();
        QVERIFY2(!qt.isNull(), qPrintable(reader.errorString()));
        // Images in different formats do not compare equal, and Qt may hand back another one, so
        // its picture is converted to the decoder's format first.
        QCOMPARE(single(file), qt.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
};

// The include after this line is needed because the Q_OBJECT class is defined in a source file and
// not in a header; QtTest finds the slots through the meta-object it brings in.
QTEST_MAIN(IconDecoderTest)
#include "IconDecoderTest.moc"
