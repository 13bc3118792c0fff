// SPDX-License-Identifier: MIT
// PNG entries, written chunk by chunk here: the decoder's own reading gives the pixels Qt's
// PNG reader gives for every kind, filter and ancillary chunk, and refuses damaged files.
#include "IconFileWriter.h"
#include "pictures/IconDecoder.h"
#include "pictures/PngDecoder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <functional>
#include <vector>

using forms::IconDecoder;
using forms::PngDecoder;
using testing_support::IconFileWriter;

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const std::uint8_t *>(data.constData()), static_cast<std::size_t>(data.size())};
}

void putBe32(QByteArray &out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((v >> shift) & 0xFF));
}

QByteArray be16s(std::initializer_list<std::uint32_t> values)
{
    QByteArray out;
    for (const std::uint32_t v : values)
        out.append(static_cast<char>(v >> 8)).append(static_cast<char>(v & 0xFF));
    return out;
}

QByteArray chunk(const char *type, const QByteArray &data, bool badCrc = false)
{
    QByteArray out;
    putBe32(out, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    // CRC-32 of type and data, bit by bit: small and plainly right.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : typed) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1u ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    putBe32(out, ~crc ^ (badCrc ? 1u : 0u));
    return out;
}

QByteArray zlib(const QByteArray &raw)
{
    return qCompress(raw, 6).mid(4); // qCompress puts the length in front of the stream
}

// One made PNG: its kind, its samples (one byte a sample, rows top first, before filtering)
// and what the writer does on the way.
struct Made {
    int width = 7;
    int height = 5;
    int colourType = 6;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<int> filters = {0};               // one per row, repeated
    QByteArray samples;                           // packed rows, `bitDepth` bits a sample
    QByteArray beforeData;                        // chunks before IDAT (PLTE, tRNS, gAMA...)
    QByteArray afterData;                         // chunks between IDAT and IEND
    int idatPiece = 0;                            // cut the stream into chunks of this size (0: one chunk)
    std::function<void(QByteArray &)> rawEdit;    // changes the filtered rows before deflating
    std::function<void(QByteArray &)> streamEdit; // changes the zlib stream
    std::function<void(QByteArray &)> fileEdit;   // changes the finished file
    bool badIhdrCrc = false;
    bool badIdatCrc = false;
};

int channels(int colourType)
{
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

std::size_t rowBytes(const Made &m, int width)
{
    return (static_cast<std::size_t>(width) * channels(m.colourType) * m.bitDepth + 7) / 8;
}

// The rows of one image (or one interlace pass), each filtered as `filters` says.
QByteArray filtered(const Made &m, const std::vector<QByteArray> &rows)
{
    const std::size_t bpp = std::max<std::size_t>(1, static_cast<std::size_t>(channels(m.colourType) * m.bitDepth / 8));
    QByteArray out;
    QByteArray above(rows.empty() ? 0 : rows.front().size(), '\0');
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const QByteArray &row = rows[y];
        const int filter = m.filters[y % m.filters.size()];
        out.append(static_cast<char>(filter));
        for (qsizetype i = 0; i < row.size(); ++i) {
            const int x = static_cast<std::uint8_t>(row[i]);
            const int a = i >= qsizetype(bpp) ? static_cast<std::uint8_t>(row[i - qsizetype(bpp)]) : 0;
            const int b = static_cast<std::uint8_t>(above[i]);
            const int c = i >= qsizetype(bpp) ? static_cast<std::uint8_t>(above[i - qsizetype(bpp)]) : 0;
            int predicted = 0;
            if (filter == 1)
                predicted = a;
            else if (filter == 2)
                predicted = b;
            else if (filter == 3)
                predicted = (a + b) / 2;
            else if (filter == 4) {
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out.append(static_cast<char>((x - predicted) & 0xFF));
        }
        above = row;
    }
    return out;
}

QByteArray write(const Made &m)
{
    const std::size_t stride = rowBytes(m, m.width);
    auto rowOf = [&](int y) { return m.samples.mid(qsizetype(y) * qsizetype(stride), qsizetype(stride)); };
    QByteArray raw;
    if (!m.interlaced) {
        std::vector<QByteArray> rows;
        for (int y = 0; y < m.height; ++y)
            rows.push_back(rowOf(y));
        raw = filtered(m, rows);
    } else {
        // Adam7, for whole-byte samples: each pass a small image of its own.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        const int bytes = channels(m.colourType) * m.bitDepth / 8;
        for (const auto &p : passes) {
            std::vector<QByteArray> rows;
            for (int y = p[1]; y < m.height; y += p[3]) {
                QByteArray row;
                for (int x = p[0]; x < m.width; x += p[2])
                    row += rowOf(y).mid(qsizetype(x) * bytes, bytes);
                if (!row.isEmpty())
                    rows.push_back(row);
            }
            raw += filtered(m, rows);
        }
    }
    if (m.rawEdit)
        m.rawEdit(raw);
    QByteArray stream = zlib(raw);
    if (m.streamEdit)
        m.streamEdit(stream);

    QByteArray ihdr;
    putBe32(ihdr, static_cast<std::uint32_t>(m.width));
    putBe32(ihdr, static_cast<std::uint32_t>(m.height));
    ihdr.append(static_cast<char>(m.bitDepth)).append(static_cast<char>(m.colourType));
    ihdr.append('\0').append('\0').append(static_cast<char>(m.interlaced ? 1 : 0));
    QByteArray out = QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", ihdr, m.badIhdrCrc) + m.beforeData;
    const qsizetype piece = m.idatPiece > 0 ? m.idatPiece : std::max<qsizetype>(1, stream.size());
    for (qsizetype at = 0; at < stream.size(); at += piece)
        out += chunk("IDAT", stream.mid(at, piece), m.badIdatCrc);
    out += m.afterData + chunk("IEND", {});
    if (m.fileEdit)
        m.fileEdit(out);
    return out;
}

// Samples that reach every byte value and, for the alpha kinds, every alpha.
QByteArray samples(const Made &m, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray out(qsizetype(rowBytes(m, m.width) * static_cast<std::size_t>(m.height)), '\0');
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto r = random.generate();
        // Runs of clear and opaque pixels, as in drawn icons, between random ones.
        out[i] = static_cast<char>(i % 97 < 20 ? 0 : i % 97 < 40 ? 255 : r & 0xFF);
    }
    return out;
}

Made kind(int colourType, int width, int height, std::vector<int> filters = {0, 1, 2, 3, 4})
{
    Made m;
    m.colourType = colourType;
    m.width = width;
    m.height = height;
    m.filters = std::move(filters);
    m.samples = samples(m, static_cast<quint32>(colourType * 1000 + width * 10 + height));
    if (colourType == 3) {
        QByteArray palette;
        for (int i = 0; i < 256; ++i)
            palette.append(static_cast<char>(i)).append(static_cast<char>(255 - i)).append(static_cast<char>(i * 7));
        m.beforeData = chunk("PLTE", palette);
    }
    return m;
}

Made palette(int entries, const QByteArray &samples)
{
    Made m;
    m.colourType = 3;
    m.width = static_cast<int>(samples.size());
    m.height = 1;
    m.samples = samples;
    QByteArray colours;
    for (int i = 0; i < entries; ++i)
        colours.append(static_cast<char>(40 * i + 10)).append(static_cast<char>(200 - 30 * i)).append('\x55');
    m.beforeData = chunk("PLTE", colours);
    return m;
}

QImage qtReads(const QByteArray &png)
{
    QImage image;
    if (!image.loadFromData(png, "PNG"))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The images the decoder gives for an icon with this PNG as its one entry. With
// ORVANTO_FUZZ_SEEDS set to a folder, each small icon is also written there, named by its
// hash, as seeds that lead the fuzz target into the PNG reader.
std::vector<forms::Picture::Entry> decodeEntry(const QByteArray &png)
{
    IconFileWriter::Entry entry;
    entry.data = png;
    const QByteArray file = IconFileWriter::icon({entry});
    const QString seeds = qEnvironmentVariable("ORVANTO_FUZZ_SEEDS");
    constexpr qsizetype kSmallSeed = 400;
    if (!seeds.isEmpty() && file.size() <= kSmallSeed) {
        QFile out(seeds + QLatin1Char('/') +
                  QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Sha1).toHex()));
        if (out.open(QIODevice::WriteOnly))
            out.write(file);
    }
    return IconDecoder::decode(bytesOf(file)).images;
}

// Pixel for pixel, leaving out the colour space, which Qt's reader takes from gAMA, cHRM, sRGB
// or iCCP without changing any pixel by it (and which nothing that draws a picture reads).
bool samePixels(const QImage &ours, const QImage &qt)
{
    if (ours.size() != qt.size() || ours.format() != qt.format())
        return false;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = reinterpret_cast<const QRgb *>(ours.constScanLine(y))[x];
            const QRgb b = reinterpret_cast<const QRgb *>(qt.constScanLine(y))[x];
            if (a != b) {
                qWarning("first difference at %d,%d: %08x, Qt's reader %08x", x, y, a, b);
                return false;
            }
        }
    }
    return true;
}

QByteArray iccp(const QByteArray &profile)
{
    return chunk("iCCP", QByteArray("sRGB IEC61966-2.1") + '\0' + '\0' + zlib(profile));
}

} // namespace

Q_DECLARE_METATYPE(Made)

class PngEntryTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsQtReader_data()
    {
        QTest::addColumn<Made>("made");
        QTest::addColumn<bool>("ours"); // read by the decoder itself, not handed to Qt
        const char *names[] = {"grey", "", "RGB", "palette", "grey+alpha", "", "RGBA"};
        for (const int type : {0, 2, 3, 4, 6}) {
            for (int filter = 0; filter <= 4; ++filter)
                QTest::addRow("%s, filter %d, 7 x 5", names[type], filter) << kind(type, 7, 5, {filter}) << true;
            QTest::addRow("%s, one row of 13", names[type]) << kind(type, 13, 1) << true;
            QTest::addRow("%s, one column of 9", names[type]) << kind(type, 1, 9) << true;
            QTest::addRow("%s, 1 x 1", names[type]) << kind(type, 1, 1, {4}) << true;
            // Wide enough for every SIMD loop and its tail; all filters in turn.
            QTest::addRow("%s, 67 x 41", names[type]) << kind(type, 67, 41) << true;
            // Runs of one to five Paeth rows, which are unfiltered side by side.
            QTest::addRow("%s, 67 x 41, Paeth runs", names[type])
                << kind(type, 67, 41, {4, 4, 4, 4, 4, 1, 4, 2, 4, 4, 3, 4, 4, 4, 0}) << true;
        }
        QTest::addRow("RGBA, 256 x 256 in 8 KiB chunks") << [] {
            Made m = kind(6, 256, 256);
            m.idatPiece = 8192;
            return m;
        }() << true;
        QTest::addRow("RGB, 1024 x 3") << kind(2, 1024, 3) << true;

        // Every alpha over every colour: the rounding of premultiplication.
        Made alphas = kind(6, 256, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 256; ++x) {
                char *p = alphas.samples.data() + std::ptrdiff_t{y * 256 + x} * 4;
                p[0] = static_cast<char>(x), p[1] = static_cast<char>(255 - x), p[2] = static_cast<char>(y * 85);
                p[3] = static_cast<char>((x * 7 + y) & 0xFF);
            }
        QTest::addRow("RGBA, every alpha") << alphas << true;

        // Transparency chunks, as Qt's reader takes them.
        const QByteArray rgbSamples = QByteArray::fromHex("0a141e 010000 c86432 000000 0a141e 010203");
        auto rgb = [&](const QByteArray &chunks) {
            Made m;
            m.colourType = 2, m.width = 3, m.height = 2, m.samples = rgbSamples, m.beforeData = chunks;
            return m;
        };
        QTest::addRow("RGB, tRNS") << rgb(chunk("tRNS", be16s({10, 20, 30}))) << true;
        QTest::addRow("RGB, tRNS past 8 bits") << rgb(chunk("tRNS", be16s({0x100, 0x100, 0x100}))) << true;
        QTest::addRow("RGB, tRNS of the wrong length") << rgb(chunk("tRNS", be16s({10, 20}))) << true;
        QTest::addRow("RGB, two tRNS") << rgb(chunk("tRNS", be16s({10, 20, 30})) + chunk("tRNS", be16s({1, 0, 0})))
                                       << true;
        QTest::addRow("RGB, tRNS with a bad CRC") << rgb(chunk("tRNS", be16s({10, 20, 30}), true)) << true;
        QTest::addRow("RGB, tRNS after the image data") << [&] {
            Made m = rgb({});
            m.afterData = chunk("tRNS", be16s({10, 20, 30}));
            return m;
        }() << true;
        QTest::addRow("RGB, a palette suggestion") << rgb(chunk("PLTE", QByteArray(6, '\x33'))) << true;
        QTest::addRow("RGB, a palette of a bad length") << rgb(chunk("PLTE", QByteArray(5, '\x33'))) << true;
        auto grey = [](const QByteArray &chunks) {
            Made m;
            m.colourType = 0, m.width = 3, m.height = 2, m.samples = QByteArray::fromHex("0005ff 050505");
            m.beforeData = chunks;
            return m;
        };
        QTest::addRow("grey, tRNS") << grey(chunk("tRNS", be16s({5}))) << true;
        QTest::addRow("grey, tRNS past 8 bits") << grey(chunk("tRNS", be16s({0x105}))) << true;
        QTest::addRow("grey, a palette it ignores") << grey(chunk("PLTE", QByteArray(6, '\x33'))) << true;
        QTest::addRow("RGBA, tRNS it ignores") << [] {
            Made m = kind(6, 3, 2);
            m.beforeData = chunk("tRNS", be16s({0, 0, 0}));
            return m;
        }() << true;
        const QByteArray indices = QByteArray::fromHex("000102030100");
        QTest::addRow("palette, indices past its end") << palette(2, indices) << true;
        QTest::addRow("palette, tRNS") << [&] {
            Made m = palette(3, indices);
            m.beforeData += chunk("tRNS", QByteArray::fromHex("80 00"));
            return m;
        }() << true;
        QTest::addRow("palette, tRNS longer than the palette") << [&] {
            Made m = palette(2, indices);
            m.beforeData += chunk("tRNS", QByteArray::fromHex("80 00 40"));
            return m;
        }() << true;
        QTest::addRow("palette, tRNS before the palette") << [&] {
            Made m = palette(2, indices);
            m.beforeData = chunk("tRNS", QByteArray::fromHex("80")) + m.beforeData;
            return m;
        }() << true;

        // Ancillary chunks that change no pixel in Qt's reader.
        auto rgba = [](const QByteArray &before, const QByteArray &after = {}) {
            Made m = kind(6, 9, 4);
            m.beforeData = before;
            m.afterData = after;
            return m;
        };
        QTest::addRow("gAMA 1.0") << rgba(chunk("gAMA", QByteArray::fromHex("000186a0"))) << true;
        QTest::addRow("sRGB") << rgba(chunk("sRGB", QByteArray::fromHex("00"))) << true;
        QTest::addRow("cHRM") << rgba(chunk("cHRM", QByteArray(32, '\x01'))) << true;
        QTest::addRow("iCCP of a bad length") << rgba(iccp(QByteArray(10, '\0'))) << true;
        QTest::addRow("tEXt with a bad CRC") << rgba(chunk("tEXt", "a\0b", true)) << true;
        QTest::addRow("unknown ancillary chunk") << rgba(chunk("abCD", "xx")) << true;
        QTest::addRow("tEXt after the image data") << rgba({}, chunk("tEXt", QByteArray("k\0v", 3))) << true;
        QTest::addRow("bytes after IEND") << [&] {
            Made m = kind(6, 9, 4);
            m.fileEdit = [](QByteArray &file) { file += "trailing"; };
            return m;
        }() << true;
        QTest::addRow("image data in one-byte chunks") << [] {
            Made m = kind(2, 9, 4);
            m.idatPiece = 1;
            return m;
        }() << true;

        // Kinds left to Qt's reader.
        QTest::addRow("RGBA, 16 bits") << [] {
            Made m = kind(6, 9, 4);
            m.bitDepth = 16;
            m.samples = samples(m, 16);
            return m;
        }() << false;
        QTest::addRow("RGBA, interlaced") << [] {
            Made m = kind(6, 11, 10);
            m.interlaced = true;
            return m;
        }() << false;
        QTest::addRow("palette, 4 bits") << [] {
            Made m = palette(12, QByteArray::fromHex("01234567 89ab"));
            m.bitDepth = 4;
            m.width = 11;
            return m;
        }() << false;
        QTest::addRow("grey, 2 bits") << [] {
            Made m = kind(0, 13, 3);
            m.bitDepth = 2;
            m.samples = samples(m, 2);
            return m;
        }() << false;
    }

    void sameAsQtReader()
    {
        QFETCH(Made, made);
        QFETCH(bool, ours);
        const QByteArray png = write(made);
        const std::optional<PngDecoder::Header> header = PngDecoder::header(bytesOf(png));
        QVERIFY(header);
        QCOMPARE(PngDecoder::reads(*header), ours);
        const QImage expected = qtReads(png);
        QVERIFY2(!expected.isNull(), "Qt's reader reads the made file");
        const std::vector<forms::Picture::Entry> images = decodeEntry(png);
        QCOMPARE(images.size(), 1u);
        QCOMPARE(images.front().image.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(samePixels(images.front().image, expected));
        QCOMPARE(images.front().bitDepth, made.bitDepth * channels(made.colourType));
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<Made>("made");
        QTest::addColumn<bool>("qtReadsIt"); // where the decoder is stricter than Qt's reader
        auto rgba = [](const std::function<void(Made &)> &edit) {
            Made m = kind(6, 9, 4);
            edit(m);
            return m;
        };
        QTest::addRow("stream ends early")
            << rgba([](Made &m) { m.rawEdit = [](QByteArray &raw) { raw.chop(3); }; }) << false;
        QTest::addRow("stream runs over")
            << rgba([](Made &m) { m.rawEdit = [](QByteArray &raw) { raw += QByteArray(40, '\0'); }; }) << true;
        QTest::addRow("stream cut short")
            << rgba([](Made &m) { m.streamEdit = [](QByteArray &stream) { stream.chop(6); }; }) << false;
        QTest::addRow("bytes after the stream")
            << rgba([](Made &m) { m.streamEdit = [](QByteArray &stream) { stream += QByteArray(3, '\0'); }; }) << true;
        QTest::addRow("wrong stream checksum") << rgba([](Made &m) {
            m.streamEdit = [](QByteArray &stream) { stream[stream.size() - 1] = static_cast<char>(stream.back() ^ 1); };
        }) << false;
        QTest::addRow("filter type 5") << rgba([](Made &m) { m.rawEdit = [](QByteArray &raw) { raw[0] = 5; }; })
                                       << false;
        QTest::addRow("bad IHDR CRC") << rgba([](Made &m) { m.badIhdrCrc = true; }) << false;
        QTest::addRow("bad IDAT CRC") << rgba([](Made &m) { m.badIdatCrc = true; }) << false;
        QTest::addRow("bad PLTE CRC") << [] {
            Made m = kind(3, 9, 4);
            m.beforeData = chunk("PLTE", QByteArray(30, '\x20'), true);
            return m;
        }() << false;
        QTest::addRow("bad IEND CRC") << rgba([](Made &m) {
            m.fileEdit = [](QByteArray &file) { file[file.size() - 1] = static_cast<char>(file.back() ^ 1); };
        }) << false;
        QTest::addRow("no IEND") << rgba([](Made &m) { m.fileEdit = [](QByteArray &file) { file.chop(12); }; })
                                 << false;
        QTest::addRow("chunk longer than the file")
            << rgba([](Made &m) { m.fileEdit = [](QByteArray &file) { file.chop(20); }; }) << false;
        QTest::addRow("unknown critical chunk") << rgba([](Made &m) { m.beforeData = chunk("ABCD", "xx"); }) << false;
        QTest::addRow("image data broken by another chunk") << rgba([](Made &m) {
            m.idatPiece = 20;
            m.fileEdit = [](QByteArray &file) {
                const qsizetype second = file.indexOf("IDAT", file.indexOf("IDAT") + 4) - 4;
                file.insert(second, chunk("tEXt", QByteArray("k\0v", 3)));
            };
        }) << false;
        QTest::addRow("palette image with no palette") << [] {
            Made m = kind(3, 9, 4);
            m.beforeData.clear();
            return m;
        }() << false;
        QTest::addRow("empty palette") << [] {
            Made m = kind(3, 9, 4);
            m.beforeData = chunk("PLTE", {});
            return m;
        }() << false;
        QTest::addRow("two palettes") << [] {
            Made m = kind(3, 9, 4);
            m.beforeData += m.beforeData;
            return m;
        }() << false;
    }

    void damagedFilesAreRefused()
    {
        QFETCH(Made, made);
        QFETCH(bool, qtReadsIt);
        const QByteArray png = write(made);
        QCOMPARE(!qtReads(png).isNull(), qtReadsIt);
        QVERIFY(PngDecoder::decode(bytesOf(png)).isNull());
        QVERIFY(decodeEntry(png).empty());
        // The good entries beside it stay.
        IconFileWriter::Entry broken, good;
        broken.data = png;
        good.data = write(kind(6, 5, 5));
        const QByteArray file = IconFileWriter::icon({broken, good});
        QCOMPARE(IconDecoder::decode(bytesOf(file)).images.size(), 1u);
    }

    void everyCutOfAnEntryIsSafe()
    {
        // Each prefix of a small file: refused or decoded, never read past its end (ASan).
        const QByteArray png = write(kind(3, 5, 3));
        for (qsizetype n = 0; n < png.size(); ++n)
            QVERIFY(PngDecoder::decode(bytesOf(png.left(n))).isNull());
        QVERIFY(!PngDecoder::decode(bytesOf(png)).isNull());
    }
};

QTEST_MAIN(PngEntryTest)
#include "PngEntryTest.moc"
