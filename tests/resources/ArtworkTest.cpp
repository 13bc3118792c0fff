// SPDX-License-Identifier: MIT
// The pictures the program carries, read back from the files themselves: sizes, colour
// depths, transparency (the AND mask) and the cursor's hot spot.
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

#include <optional>
#include <vector>

namespace {

// One image of an icon or cursor file, as its directory and bitmap describe it.
struct Entry {
    // The dir fields and field1/field2 come from the file's directory, the next line's from the
    // bitmap header, so a test can hold one against the other. In an icon field1 and field2 are
    // planes and bits per pixel; in a cursor they are the hot spot's x and y.
    int dirWidth = 0, dirHeight = 0, dirColours = 0, field1 = 0, field2 = 0;
    // height is the picture's own height, already halved from the header's. colourCount is the
    // number of palette entries, worked out from the depth when the header says 0.
    int width = 0, height = 0, bitCount = 0, colourCount = 0;
    std::vector<std::vector<bool>> transparent; // [y][x], from the AND mask, top row first
    std::vector<std::vector<int>> index;        // [y][x], the pixels' palette indexes
    std::vector<QRgb> palette;
};

struct IconFile {
    // 1 for an icon, 2 for a cursor; it decides how field1 and field2 are read.
    int type = 0;
    std::vector<Entry> entries;
};

// Neither this nor u32 checks bounds: parse compares sizes before it reads.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A small, strict reader: any inconsistency fails the test that reads the file.
std::optional<IconFile> parse(const QByteArray &b, QString &why)
{
    // Leaves the reason in why, which read() prints, and returns a nullopt that converts to
    // parse's empty result.
    auto fail = [&](const char *what) {
        why = QString::fromLatin1(what);
        return std::nullopt;
    };
    if (b.size() < 6 || u16(b, 0) != 0)
        return fail("no icon directory");
    IconFile file;
    file.type = u16(b, 2);
    const int count = u16(b, 4);
    // Six bytes of header, then 16 for each image: two images need at least 38 bytes. Past this
    // check the directory reads in the loop stay inside the file.
    if (count == 0 || b.size() < 6 + 16 * count)
        return fail("directory cut short");
    for (int i = 0; i < count; ++i) {
        const qsizetype d = 6 + 16 * i;
        Entry e;
        // The directory has one byte for each side, so 256 is stored as 0.
        e.dirWidth = quint8(b[d]) ? quint8(b[d]) : 256;
        e.dirHeight = quint8(b[d + 1]) ? quint8(b[d + 1]) : 256;
        e.dirColours = quint8(b[d + 2]);
        if (b[d + 3] != 0)
            return fail("reserved byte set");
        e.field1 = u16(b, d + 4);
        e.field2 = u16(b, d + 6);
        const quint32 size = u32(b, d + 8), offset = u32(b, d + 12);
        // The sum is made in 64 bits, because two large 32-bit values would wrap round and seem to
        // fit. The minimum of 40 is the size of the header read next.
        if (offset + qint64(size) > b.size() || size < 40)
            return fail("image outside the file");
        const QByteArray bmp = b.mid(offset, size);
        if (u32(bmp, 0) != 40)
            return fail("not a BITMAPINFOHEADER");
        e.width = int(u32(bmp, 4));
        // The header counts the colour rows and the mask rows together: a picture 32 pixels high
        // says 64.
        e.height = int(u32(bmp, 8)) / 2; // colour bits and mask
        if (u16(bmp, 12) != 1 || u32(bmp, 16) != 0)
            return fail("planes or compression");
        e.bitCount = u16(bmp, 14);
        const int used = int(u32(bmp, 32));
        // A count of 0 means the full palette of the depth, so 16 entries at 4 bits and 256 at 8.
        // Deeper images have no palette by default.
        e.colourCount = used ? used : (e.bitCount <= 8 ? 1 << e.bitCount : 0);
        const qsizetype pal = 40, bits = pal + 4 * qsizetype(e.colourCount);
        // Rows are padded to whole groups of 4 bytes. At 4 bits, 32 pixels take 128 bits, so 16
        // bytes; in the mask, 16 pixels take 16 bits but still fill 4 bytes.
        const qsizetype xorStride = ((qsizetype(e.width) * e.bitCount + 31) / 32) * 4;
        const qsizetype andStride = ((qsizetype(e.width) + 31) / 32) * 4;
        const qsizetype mask = bits + xorStride * e.height;
        // The parts must add up exactly, so bytes left over fail too. For 32 by 32 at 4 bits: 40 +
        // 64 of palette + 512 of pixels + 128 of mask = 744.
        if (mask + andStride * e.height != size)
            return fail("bitmap size does not add up");
        // Palette entries are stored as blue, green, red and a fourth byte that is skipped; qRgb
        // wants red first.
        for (qsizetype c = 0; c < e.colourCount; ++c)
            e.palette.push_back(
                qRgb(quint8(bmp[pal + 4 * c + 2]), quint8(bmp[pal + 4 * c + 1]), quint8(bmp[pal + 4 * c])));
        e.transparent.assign(e.height, std::vector<bool>(e.width));
        e.index.assign(e.height, std::vector<int>(e.width));
        for (int y = 0; y < e.height; ++y) {
            const qsizetype row = e.height - 1 - y; // rows are stored bottom-up
            for (int x = 0; x < e.width; ++x) {
                // The leftmost pixel is the highest bit: x = 10 is in byte 1 under 0x80 >> 2 =
                // 0x20. A set bit means transparent.
                e.transparent[y][x] = quint8(bmp[mask + row * andStride + x / 8]) & (0x80 >> (x % 8));
                const int bit = x * e.bitCount;
                const quint8 byte = quint8(bmp[bits + row * xorStride + bit / 8]);
                // Shifts the pixel down to the low bits, the leftmost pixel being the highest
                // ones. At 4 bits, x = 4 starts at bit 16, so byte 2 is shifted by 4; x = 5 starts
                // at bit 20, so the same byte is shifted by 0.
                e.index[y][x] = (byte >> (8 - e.bitCount - bit % 8)) & ((1 << e.bitCount) - 1);
            }
        }
        file.entries.push_back(std::move(e));
    }
    return file;
}

// How strictly filesAsDescribed looks at the mask: nothing clear, a clear surround with a solid
// centre, clear corners with a solid centre, or just neither empty nor full.
enum class Transparency { None, Background, Corners, Some };

struct Expected {
    int type;
    // In the order of the images in the file, since the test pairs them by index.
    std::vector<std::pair<int, int>> sizesAndDepths; // pixels square, bits per pixel
    Transparency transparency;
    // Compared for cursors alone; the icon rows leave it at its default.
    QPoint hotSpot;
};

// Ends the whole test program when the resource is missing or malformed, so callers use the result
// without checking it.
IconFile read(const QString &name)
{
    QFile f(QStringLiteral(":/orvanto/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing resource %s", qPrintable(name));
    QString why;
    auto file = parse(f.readAll(), why);
    if (!file)
        qFatal("%s: %s", qPrintable(name), qPrintable(why));
    return *file;
}

int countTransparent(const Entry &e)
{
    int n = 0;
    for (const auto &row : e.transparent)
        n += int(std::count(row.begin(), row.end(), true));
    return n;
}

} // namespace

// Lets an Expected travel through a QTest data column. The macro has to stand at global scope,
// outside the namespace above.
Q_DECLARE_METATYPE(Expected)

class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void filesAsDescribed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Expected>("expected");
        const Expected sample{1, {{32, 8}}, Transparency::Background, {}};
        QTest::newRow("program icon") << "program.ico" << Expected{1, {{32, 8}, {16, 8}}, Transparency::None, {}};
        QTest::newRow("waste bin") << "wastebin.ico" << sample;
        QTest::newRow("envelope") << "envelope.ico" << sample;
        QTest::newRow("book") << "book.ico" << sample;
        QTest::newRow("figure") << "figure.ico" << sample;
        QTest::newRow("cubes") << "cubes.ico" << sample;
        QTest::newRow("information sign")
            << "information.ico" << Expected{1, {{32, 4}, {16, 4}}, Transparency::Corners, {}};
        QTest::newRow("box picture") << "box.ico" << Expected{1, {{32, 4}}, Transparency::Some, {}};
        QTest::newRow("hand cursor") << "hand.cur" << Expected{2, {{32, 4}}, Transparency::Some, {12, 1}};
    }

    void filesAsDescribed()
    {
        QFETCH(QString, name);
        QFETCH(Expected, expected);
        const IconFile file = read(name);
        QCOMPARE(file.type, expected.type);
        // Has to come before the loop, which indexes sizesAndDepths by the file's own images; a
        // failed QCOMPARE leaves the slot.
        QCOMPARE(file.entries.size(), expected.sizesAndDepths.size());
        for (std::size_t i = 0; i < file.entries.size(); ++i) {
            const Entry &e = file.entries[i];
            const auto [size, depth] = expected.sizesAndDepths[i];
            QCOMPARE(e.width, size);
            QCOMPARE(e.height, size);
            QCOMPARE(e.dirWidth, size);
            QCOMPARE(e.dirHeight, size);
            QCOMPARE(e.bitCount, depth);
            QCOMPARE(e.colourCount, 1 << depth);
            // 256 colours do not fit in the directory's one byte, so 8-bit images carry 0 there.
            QCOMPARE(e.dirColours, depth == 4 ? 16 : 0);
            if (file.type == 2) {
                QCOMPARE(QPoint(e.field1, e.field2), expected.hotSpot);
            } else {
                QCOMPARE(e.field1, 1); // planes
                QCOMPARE(e.field2, depth);
            }
            const int last = size - 1;
            const bool corners =
                e.transparent[0][0] && e.transparent[0][last] && e.transparent[last][0] && e.transparent[last][last];
            const int clear = countTransparent(e);
            switch (expected.transparency) {
            case Transparency::None:
                QCOMPARE(clear, 0);
                break;
            case Transparency::Background:
                // Transparent all round the picture's edge somewhere, and a picture in the middle.
                QVERIFY(clear > size * size / 8);
                QVERIFY(!e.transparent[size / 2][size / 2]);
                break;
            case Transparency::Corners:
                QVERIFY(corners);
                QVERIFY(!e.transparent[size / 2][size / 2]);
                // A disc that fills its square leaves about 21 per cent of it outside, so a
                // quarter is the ceiling: 256 pixels of 1024 at size 32, 64 of 256 at size 16.
                QVERIFY(clear < size * size / 4);
                break;
            case Transparency::Some:
                QVERIFY(clear > 0);
                QVERIFY(clear < size * size);
                break;
            }
            // Transparent pixels carry black, so Windows draws them as the background.
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (e.transparent[y][x])
                        QCOMPARE(e.palette[e.index[y][x]], qRgb(0, 0, 0));
        }
    }

    // A second reader agrees with ours: same sizes, and transparent exactly where the mask says.
    void qtReaderAgrees_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"program.ico", "wastebin.ico", "envelope.ico", "book.ico", "figure.ico", "cubes.ico",
                                 "information.ico", "box.ico", "hand.cur"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void qtReaderAgrees()
    {
        QFETCH(QString, name);
        const IconFile file = read(name);
        QImageReader reader(QStringLiteral(":/orvanto/") + name, "ico");
        for (const Entry &e : file.entries) {
            const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
            // An image Qt could not read is null and has size 0 by 0, so a failed read stops here.
            QCOMPARE(image.size(), QSize(e.width, e.height));
            for (int y = 0; y < e.height; ++y)
                for (int x = 0; x < e.width; ++x) {
                    QCOMPARE(qAlpha(image.pixel(x, y)) == 0, bool(e.transparent[y][x]));
                    if (!e.transparent[y][x])
                        QCOMPARE(image.pixel(x, y), e.palette[e.index[y][x]] | 0xFF000000u);
                }
            // Keeps Qt's reader in step with file.entries: in program.ico it moves from the
            // 32-pixel image to the 16-pixel one.
            reader.jumpToNextImage();
        }
    }

    // The hot spot is the tip of the index finger: drawn, with nothing drawn above it.
    void handCursorPointsWithItsHotSpot()
    {
        const IconFile file = read(QStringLiteral("hand.cur"));
        const Entry &e = file.entries.front();
        const QPoint hot(e.field1, e.field2);
        QVERIFY(!e.transparent[hot.y()][hot.x()]);
        // With the hot spot at (12, 1), as filesAsDescribed expects, this covers row 0 across its
        // whole width.
        for (int y = 0; y < hot.y(); ++y)
            for (int x = 0; x < e.width; ++x)
                QVERIFY(e.transparent[y][x]);
        // The finger runs straight down from the tip: white inside its black rim.
        QCOMPARE(e.palette[e.index[hot.y()][hot.x()]], qRgb(0, 0, 0));
        QCOMPARE(e.palette[e.index[hot.y() + 3][hot.x()]], qRgb(255, 255, 255));
    }

    // The information sign: a white letter on a dark blue disc inside a black rim.
    void informationSignColours()
    {
        const IconFile file = read(QStringLiteral("information.ico"));
        for (const Entry &e : file.entries) {
            // The points are fractions of the size, so one set serves both images: the stem is
            // looked for at (16, 20) in the large one and at (8, 10) in the small one.
            const int s = e.width;
            auto at = [&](int x, int y) { return e.palette[e.index[y][x]]; };
            QCOMPARE(at(s / 2, 0), qRgb(0, 0, 0));               // rim at the top
            QCOMPARE(at(s / 5, s / 2), qRgb(0, 0, 128));         // disc left of the letter
            QCOMPARE(at(s / 2, s * 5 / 8), qRgb(255, 255, 255)); // the letter's stem
        }
    }
};

// Decoding images needs no window system, so a core application without a display is enough.
QTEST_GUILESS_MAIN(ArtworkTest)
#include "ArtworkTest.moc"
