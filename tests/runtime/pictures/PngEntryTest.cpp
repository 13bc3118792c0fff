// SPDX-License-Identifier: MIT
// PNG entries, written chunk by chunk here: the decoder's own reading gives the pixels Qt's
// PNG reader gives for every kind, filter and ancillary chunk, and refuses damaged files.
#include "FuzzSeeds.h"
#include "IconFileWriter.h"
#include "PngFileWriter.h"
#include "pictures/IconDecoder.h"
#include "pictures/PngDecoder.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>
#include <functional>
#include <vector>

using pictures::IconDecoder;
using pictures::PngDecoder;
using testing_support::FuzzSeeds;
using testing_support::IconFileWriter;
using testing_support::PngFileWriter;

namespace {

// A view, not a copy: `data` must outlive the span. A temporary passed in a call lives until the
// whole expression has ended, which is enough for a decode in the same statement.
std::span<const std::uint8_t> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const std::uint8_t *>(data.constData()), static_cast<std::size_t>(data.size())};
}

using Made = PngFileWriter::Image;

QByteArray chunk(const char *type, const QByteArray &data, bool badCrc = false)
{
    return PngFileWriter::chunk(type, data, badCrc);
}

QByteArray be16s(std::initializer_list<unsigned> values)
{
    return PngFileWriter::be16s(values);
}

QByteArray zlib(const QByteArray &raw)
{
    return PngFileWriter::zlib(raw);
}

QByteArray write(const Made &m)
{
    return PngFileWriter::write(m);
}

int channels(int colourType)
{
    return PngFileWriter::channels(colourType);
}

std::size_t rowBytes(const Made &m, int width)
{
    return PngFileWriter::rowBytes(m, width);
}

// Samples that reach every byte value and, for the alpha kinds, every alpha.
QByteArray samples(const Made &m, quint32 seed)
{
    // A fixed seed gives the same bytes on every run, so a failing row can be repeated.
    QRandomGenerator random(seed);
    // The size follows from the kind, width, height and depth that `m` has now. A caller that
    // changes the depth later must make the samples again, or their number no longer fits the
    // rows.
    QByteArray out(qsizetype(rowBytes(m, m.width) * static_cast<std::size_t>(m.height)), '\0');
    // The pattern repeats every 97 bytes: 20 of 0, 20 of 255, 57 random. In 8-bit RGBA, 20 bytes
    // are as long as five pixels, and since 97 is no multiple of 4 the runs start at a different
    // channel each time round.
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
    // Must follow the fields above, which set how many bytes are needed. The seed differs by kind
    // and size: RGBA of 9 x 4 gives 6000 + 90 + 4 = 6094.
    m.samples = samples(m, static_cast<quint32>(colourType * 1000 + width * 10 + height));
    // All 256 entries, so that each sample byte is a valid index at 8 bits.
    if (colourType == 3) {
        QByteArray palette;
        for (int i = 0; i < 256; ++i)
            palette.append(static_cast<char>(i)).append(static_cast<char>(255 - i)).append(static_cast<char>(i * 7));
        m.beforeData = chunk("PLTE", palette);
    }
    return m;
}

// A one-row palette image in which each byte of `samples` is one pixel's index. `entries` may be
// fewer than the indices need, which is how rows get indices past the palette's end. Entry 1, for
// example, is (50, 170, 85).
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

// Null when Qt refuses the file. Otherwise converted to the format the decoder gives, since
// samePixels() also compares formats.
QImage qtReads(const QByteArray &png)
{
    QImage image;
    if (!image.loadFromData(png, "PNG"))
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The images the decoder gives for an icon with this PNG as its one entry. With
// ORVANTO_FUZZ_SEEDS set to a folder, each small icon is also written there, named by its
// hash, as seeds that lead the icon fuzz target into the PNG reader; with
// ORVANTO_FUZZ_PNG_SEEDS, the PNG itself, as a seed of the plain PNG file's target.
std::vector<pictures::Picture::Entry> decodeEntry(const QByteArray &png)
{
    IconFileWriter::Entry entry;
    entry.data = png;
    const QByteArray file = IconFileWriter::icon({entry});
    constexpr qsizetype kSmallSeed = 400;
    if (file.size() <= kSmallSeed) {
        FuzzSeeds::write("ORVANTO_FUZZ_SEEDS", file);
        FuzzSeeds::write("ORVANTO_FUZZ_PNG_SEEDS", png);
    }
    return IconDecoder::decode(bytesOf(file)).images;
}

// Pixel for pixel, leaving out the colour space, which Qt's reader takes from gAMA, cHRM, sRGB
// or iCCP without changing any pixel by it (and which nothing that draws a picture reads).
bool samePixels(const QImage &ours, const QImage &qt)
{
    // Two null images pass this and count as the same, so a caller has to rule out null on at
    // least one side by other means.
    if (ours.size() != qt.size() || ours.format() != qt.format())
        return false;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = reinterpret_cast<const QRgb *>(ours.constScanLine(y))[x];
            const QRgb b = reinterpret_cast<const QRgb *>(qt.constScanLine(y))[x];
            if (a != b) {
                // Only the first difference is printed, as ARGB in hex, because one wrong filter
                // byte would otherwise spoil the rest of the image and flood the log.
                qWarning("first difference at %d,%d: %08x, Qt's reader %08x", x, y, a, b);
                return false;
            }
        }
    }
    return true;
}

QByteArray iccp(const QByteArray &profile)
{
    // The layout of iCCP: the profile's name, a zero that ends it, a zero for the compression
    // method (deflate), then the compressed profile.
    return chunk("iCCP", QByteArray("sRGB IEC61966-2.1") + '\0' + '\0' + zlib(profile));
}

// What the pixels should be, worked out from the samples alone: 16-bit samples rounded to the
// nearest 8-bit value (colours premultiplied by their alpha first, at 16 bits), smaller ones
// scaled to 0..255, tRNS making its colour (grey and RGB, at the image's own depth) or its
// palette entries transparent, 8-bit ones premultiplied as Qt rounds.
QImage reference(const Made &m, const QByteArray &trns)
{
    QImage image(m.width, m.height, QImage::Format_ARGB32_Premultiplied);
    // tRNS holds each colour sample as 16 bits, high byte first, whatever the image's depth. The
    // bytes 00 10 give 16, which no 4-bit sample can equal. The casts to unsigned keep a byte of
    // 0x80 or more from being sign-extended.
    auto stored = [&](qsizetype i) {
        return static_cast<unsigned>(static_cast<std::uint8_t>(trns[2 * i])) << 8 |
               static_cast<std::uint8_t>(trns[2 * i + 1]);
    };
    auto eight = [&](unsigned v) {
        // At 16 bits, adding half the divisor rounds to the nearest: 128 gives 0 and 129 gives 1.
        // At the smaller depths 255 divides evenly by the largest sample, so nothing is lost: at 2
        // bits, 2 * 255 / 3 = 170.
        return static_cast<int>(m.bitDepth == 16 ? (v * 255 + 32767) / 65535 : v * 255 / ((1u << m.bitDepth) - 1));
    };
    // The palette, from the PLTE chunk in `beforeData`.
    const qsizetype plte = m.beforeData.indexOf("PLTE");
    // A chunk's length stands in the four bytes before its type, high byte first. The low two are
    // enough, as a palette has at most 768 bytes: 03 00 is 3 << 8 | 0 = 768. The data starts four
    // bytes on, after the type.
    const QByteArray colours =
        plte < 0 ? QByteArray()
                 : m.beforeData.mid(plte + 4, static_cast<std::uint8_t>(m.beforeData[plte - 1]) |
                                                  static_cast<std::uint8_t>(m.beforeData[plte - 2]) << 8);
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            auto s = [&](int c) { return PngFileWriter::sample(m, x, y, c); };
            QRgb pixel = 0;
            switch (m.colourType) {
            case 0: {
                // Compared at the image's own depth, before eight() narrows the sample: two 16-bit
                // greys that end up as the same 8-bit value must still be told apart. A tRNS of
                // another length makes nothing clear.
                const bool clear = trns.size() == 2 && s(0) == stored(0);
                pixel = clear ? 0 : qRgb(eight(s(0)), eight(s(0)), eight(s(0)));
                break;
            }
            case 2: {
                // All three samples have to match; a pixel that shares only some of them stays
                // opaque.
                const bool clear = trns.size() == 6 && s(0) == stored(0) && s(1) == stored(1) && s(2) == stored(2);
                pixel = clear ? 0 : qRgb(eight(s(0)), eight(s(1)), eight(s(2)));
                break;
            }
            case 3: {
                // An index past the palette takes entry 0. That entry is read without a check, so
                // a palette image passed here must carry a PLTE chunk with at least one colour.
                const qsizetype i = s(0) < colours.size() / 3 ? s(0) : 0;
                // tRNS may be shorter than the palette; the entries it doesn't reach are opaque.
                const int alpha = i < trns.size() ? static_cast<std::uint8_t>(trns[i]) : 255;
                pixel = qPremultiply(qRgba(static_cast<std::uint8_t>(colours[3 * i]),
                                           static_cast<std::uint8_t>(colours[3 * i + 1]),
                                           static_cast<std::uint8_t>(colours[3 * i + 2]), alpha));
                break;
            }
            default: {
                const bool grey = m.colourType == 4;
                // Alpha is the last sample of a pixel: the second for grey with alpha, the fourth
                // for RGBA.
                const unsigned r = s(0), g = grey ? r : s(1), b = grey ? r : s(2), a = s(grey ? 1 : 3);
                if (m.bitDepth == 8) {
                    pixel = qPremultiply(qRgba(int(r), int(g), int(b), int(a)));
                } else {
                    // Premultiplied at 16 bits, then narrowed: each step rounded to the nearest.
                    auto times = [a](unsigned c) { return unsigned((2ull * c * a + 65535) / 131070); };
                    // times() is c * a / 65535 rounded to the nearest, done in 64 bits because 2 *
                    // 65535 * 65535 doesn't fit in 32. With c and a both 32768 it gives 16384,
                    // which eight() narrows to 64. Alpha itself is only narrowed.
                    pixel = qRgba(eight(times(r)), eight(times(g)), eight(times(b)), eight(a));
                }
                break;
            }
            }
            reinterpret_cast<QRgb *>(image.scanLine(y))[x] = pixel;
        }
    }
    return image;
}

} // namespace

// Lets a Made travel through QVariant, which the test table's columns and QFETCH need. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Made)

class PngEntryTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsQtReader_data()
    {
        QTest::addColumn<Made>("made");
        auto rgbaEdit = [](const std::function<void(Made &)> &edit) {
            Made m = kind(6, 9, 4);
            edit(m);
            return m;
        };
        const char *names[] = {"grey", "", "RGB", "palette", "grey+alpha", "", "RGBA"};
        for (const int type : {0, 2, 3, 4, 6}) {
            for (int filter = 0; filter <= 4; ++filter)
                QTest::addRow("%s, filter %d, 7 x 5", names[type], filter) << kind(type, 7, 5, {filter});
            QTest::addRow("%s, one row of 13", names[type]) << kind(type, 13, 1);
            QTest::addRow("%s, one column of 9", names[type]) << kind(type, 1, 9);
            QTest::addRow("%s, 1 x 1", names[type]) << kind(type, 1, 1, {4});
            // Wide enough for every SIMD loop and its tail; all filters in turn.
            QTest::addRow("%s, 67 x 41", names[type]) << kind(type, 67, 41);
            // Runs of one to five Paeth rows, which are unfiltered side by side.
            QTest::addRow("%s, 67 x 41, Paeth runs", names[type])
                << kind(type, 67, 41, {4, 4, 4, 4, 4, 1, 4, 2, 4, 4, 3, 4, 4, 4, 0});
        }
        QTest::addRow("RGBA, 256 x 256 in 8 KiB chunks") << [] {
            Made m = kind(6, 256, 256);
            m.idatPiece = 8192;
            return m;
        }();
        QTest::addRow("RGB, 1024 x 3") << kind(2, 1024, 3);

        // Every alpha over every colour: the rounding of premultiplication.
        Made alphas = kind(6, 256, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 256; ++x) {
                char *p = alphas.samples.data() + std::ptrdiff_t{y * 256 + x} * 4;
                p[0] = static_cast<char>(x), p[1] = static_cast<char>(255 - x), p[2] = static_cast<char>(y * 85);
                p[3] = static_cast<char>((x * 7 + y) & 0xFF);
            }
        QTest::addRow("RGBA, every alpha") << alphas;

        // Transparency chunks, as Qt's reader takes them.
        const QByteArray rgbSamples = QByteArray::fromHex("0a141e 010000 c86432 000000 0a141e 010203");
        auto rgb = [&](const QByteArray &chunks) {
            Made m;
            m.colourType = 2, m.width = 3, m.height = 2, m.samples = rgbSamples, m.beforeData = chunks;
            return m;
        };
        QTest::addRow("RGB, tRNS") << rgb(chunk("tRNS", be16s({10, 20, 30})));
        QTest::addRow("RGB, tRNS past 8 bits") << rgb(chunk("tRNS", be16s({0x100, 0x100, 0x100})));
        QTest::addRow("RGB, tRNS of the wrong length") << rgb(chunk("tRNS", be16s({10, 20})));
        QTest::addRow("RGB, two tRNS") << rgb(chunk("tRNS", be16s({10, 20, 30})) + chunk("tRNS", be16s({1, 0, 0})));
        QTest::addRow("RGB, tRNS with a bad CRC") << rgb(chunk("tRNS", be16s({10, 20, 30}), true));
        QTest::addRow("RGB, tRNS after the image data") << [&] {
            Made m = rgb({});
            m.afterData = chunk("tRNS", be16s({10, 20, 30}));
            return m;
        }();
        QTest::addRow("RGB, a palette suggestion") << rgb(chunk("PLTE", QByteArray(6, '\x33')));
        // Too late to suggest anything, and nothing the image needs: passed over, as libpng does.
        QTest::addRow("RGB, a palette suggestion after the image data") << [&] {
            Made m = rgb({});
            m.afterData = chunk("PLTE", QByteArray(6, '\x33'));
            return m;
        }();
        QTest::addRow("RGB, a palette of a bad length") << rgb(chunk("PLTE", QByteArray(5, '\x33')));
        auto grey = [](const QByteArray &chunks) {
            Made m;
            m.colourType = 0, m.width = 3, m.height = 2, m.samples = QByteArray::fromHex("0005ff 050505");
            m.beforeData = chunks;
            return m;
        };
        QTest::addRow("grey, tRNS") << grey(chunk("tRNS", be16s({5})));
        QTest::addRow("grey, tRNS past 8 bits") << grey(chunk("tRNS", be16s({0x105})));
        QTest::addRow("grey, a palette it ignores") << grey(chunk("PLTE", QByteArray(6, '\x33')));
        QTest::addRow("RGBA, tRNS it ignores") << [] {
            Made m = kind(6, 3, 2);
            m.beforeData = chunk("tRNS", be16s({0, 0, 0}));
            return m;
        }();
        const QByteArray indices = QByteArray::fromHex("000102030100");
        QTest::addRow("palette, indices past its end") << palette(2, indices);
        QTest::addRow("palette, tRNS") << [&] {
            Made m = palette(3, indices);
            m.beforeData += chunk("tRNS", QByteArray::fromHex("80 00"));
            return m;
        }();
        QTest::addRow("palette, tRNS longer than the palette") << [&] {
            Made m = palette(2, indices);
            m.beforeData += chunk("tRNS", QByteArray::fromHex("80 00 40"));
            return m;
        }();
        QTest::addRow("palette, tRNS before the palette") << [&] {
            Made m = palette(2, indices);
            m.beforeData = chunk("tRNS", QByteArray::fromHex("80")) + m.beforeData;
            return m;
        }();

        // Ancillary chunks that change no pixel in Qt's reader.
        auto rgba = [](const QByteArray &before, const QByteArray &after = {}) {
            Made m = kind(6, 9, 4);
            m.beforeData = before;
            m.afterData = after;
            return m;
        };
        QTest::addRow("gAMA 1.0") << rgba(chunk("gAMA", QByteArray::fromHex("000186a0")));
        QTest::addRow("sRGB") << rgba(chunk("sRGB", QByteArray::fromHex("00")));
        QTest::addRow("cHRM") << rgba(chunk("cHRM", QByteArray(32, '\x01')));
        QTest::addRow("iCCP of a bad length") << rgba(iccp(QByteArray(10, '\0')));
        QTest::addRow("tEXt with a bad CRC") << rgba(chunk("tEXt", "a\0b", true));
        QTest::addRow("unknown ancillary chunk") << rgba(chunk("abCD", "xx"));
        QTest::addRow("tEXt after the image data") << rgba({}, chunk("tEXt", QByteArray("k\0v", 3)));
        QTest::addRow("bytes after IEND") << [&] {
            Made m = kind(6, 9, 4);
            m.fileEdit = [](QByteArray &file) { file += "trailing"; };
            return m;
        }();
        QTest::addRow("image data in one-byte chunks") << [] {
            Made m = kind(2, 9, 4);
            m.idatPiece = 1;
            return m;
        }();

        // Damage that libpng, and so Qt's reader, takes in its stride: what the image needs is there.
        QTest::addRow("stream gives more than the image needs")
            << rgbaEdit([](Made &m) { m.rawEdit = [](QByteArray &raw) { raw += QByteArray(40, '\x7f'); }; });
        QTest::addRow("bytes after the end of the stream") << rgbaEdit(
            [](Made &m) { m.streamEdit = [](QByteArray &stream) { stream += QByteArray::fromHex("00ff13"); }; });
        QTest::addRow("a stored block past what the image needs") << rgbaEdit([](Made &m) {
            // Surplus that deflate stores as it is: the image's bytes end inside a piece of the
            // stream that the inflater writes whole or not at all.
            m.rawEdit = [](QByteArray &raw) {
                QRandomGenerator random(7);
                QByteArray noise(3000, '\0');
                for (char &c : noise)
                    c = static_cast<char>(random.generate() & 0xFF);
                raw += noise;
            };
        });
        for (int cut = 1; cut <= 4; ++cut)
            QTest::addRow("file ends %d bytes into IEND's CRC", 4 - cut)
                << rgbaEdit([cut](Made &m) { m.fileEdit = [cut](QByteArray &file) { file.chop(cut); }; });
    }

    void sameAsQtReader()
    {
        QFETCH(Made, made);
        const QByteArray png = write(made);
        const std::optional<PngDecoder::Header> header = PngDecoder::header(bytesOf(png));
        QVERIFY(header);
        QVERIFY(PngDecoder::reads(*header));
        const QImage expected = qtReads(png);
        QVERIFY2(!expected.isNull(), "Qt's reader reads the made file");
        const std::vector<pictures::Picture::Entry> images = decodeEntry(png);
        QCOMPARE(images.size(), 1u);
        QCOMPARE(images.front().image.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(samePixels(images.front().image, expected));
        QCOMPARE(images.front().bitDepth, made.bitDepth * channels(made.colourType));
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<Made>("made");
        // Whether Qt's reader refuses it too, as it does for everything below but one damage
        // that libpng only warns about from one release on.
        QTest::addColumn<bool>("qtRefusesIt");
        auto rgba = [](const std::function<void(Made &)> &edit) {
            Made m = kind(6, 9, 4);
            edit(m);
            return m;
        };
        QTest::addRow("stream ends early")
            << rgba([](Made &m) { m.rawEdit = [](QByteArray &raw) { raw.chop(3); }; }) << true;
        QTest::addRow("stream cut short")
            << rgba([](Made &m) { m.streamEdit = [](QByteArray &stream) { stream.chop(6); }; }) << true;
        QTest::addRow("wrong stream checksum") << rgba([](Made &m) {
            m.streamEdit = [](QByteArray &stream) { stream[stream.size() - 1] = static_cast<char>(stream.back() ^ 1); };
        }) << true;
        QTest::addRow("filter type 5") << rgba([](Made &m) { m.rawEdit = [](QByteArray &raw) { raw[0] = 5; }; })
                                       << true;
        QTest::addRow("bad IHDR CRC") << rgba([](Made &m) { m.badIhdrCrc = true; }) << true;
        QTest::addRow("bad IDAT CRC") << rgba([](Made &m) { m.badIdatCrc = true; }) << true;
        QTest::addRow("bad PLTE CRC") << [] {
            Made m = kind(3, 9, 4);
            m.beforeData = chunk("PLTE", QByteArray(30, '\x20'), true);
            return m;
        }() << true;
        QTest::addRow("bad IEND CRC") << rgba([](Made &m) {
            m.fileEdit = [](QByteArray &file) { file[file.size() - 1] = static_cast<char>(file.back() ^ 1); };
        }) << false;
        QTest::addRow("no IEND") << rgba([](Made &m) { m.fileEdit = [](QByteArray &file) { file.chop(12); }; }) << true;
        QTest::addRow("chunk longer than the file")
            << rgba([](Made &m) { m.fileEdit = [](QByteArray &file) { file.chop(20); }; }) << true;
        QTest::addRow("unknown critical chunk") << rgba([](Made &m) { m.beforeData = chunk("ABCD", "xx"); }) << true;
        QTest::addRow("image data broken by another chunk") << rgba([](Made &m) {
            m.idatPiece = 20;
            m.fileEdit = [](QByteArray &file) {
                const qsizetype second = file.indexOf("IDAT", file.indexOf("IDAT") + 4) - 4;
                file.insert(second, chunk("tEXt", QByteArray("k\0v", 3)));
            };
        }) << true;
        QTest::addRow("image data broken by an ancillary chunk with a bad CRC") << rgba([](Made &m) {
            m.idatPiece = 20;
            m.fileEdit = [](QByteArray &file) {
                const qsizetype second = file.indexOf("IDAT", file.indexOf("IDAT") + 4) - 4;
                file.insert(second, chunk("tEXt", QByteArray("k\0v", 3), true));
            };
        }) << true;
        // Only letters make a chunk type; these have the ancillary bit of a letter set.
        for (const char *type : {"a1b2", "\x60\x7b\x7c\x7d", "ab d", "tEX\xf4"})
            QTest::addRow("chunk type %s", QByteArray(type).toHex().constData())
                << rgba([type](Made &m) { m.beforeData = chunk(type, "xx"); }) << true;
        QTest::addRow("palette image with no palette") << [] {
            Made m = kind(3, 9, 4);
            m.beforeData.clear();
            return m;
        }() << true;
        QTest::addRow("empty palette") << [] {
            Made m = kind(3, 9, 4);
            m.beforeData = chunk("PLTE", {});
            return m;
        }() << true;
        QTest::addRow("two palettes") << [] {
            Made m = kind(3, 9, 4);
            m.beforeData += m.beforeData;
            return m;
        }() << true;
        // A second palette is damage wherever it lies, as libpng has it.
        QTest::addRow("RGB, a second palette after the image data") << [] {
            Made m = kind(2, 9, 4);
            m.beforeData = chunk("PLTE", QByteArray(6, '\x33'));
            m.afterData = chunk("PLTE", QByteArray(6, '\x44'));
            return m;
        }() << false;
    }

    void damagedFilesAreRefused()
    {
        QFETCH(Made, made);
        QFETCH(bool, qtRefusesIt);
        const QByteArray png = write(made);
        // Skipped for a damage that Qt's reader may accept, depending on the libpng it uses; our
        // own decoder must refuse it in either case.
        if (qtRefusesIt)
            QVERIFY2(qtReads(png).isNull(), "Qt's reader refuses it too");
        QVERIFY(PngDecoder::decode(bytesOf(png)).isNull());
        QVERIFY(decodeEntry(png).empty());
        // The good entries beside it stay.
        IconFileWriter::Entry broken, good;
        // The broken entry comes first, so the icon decoder has to carry on past it to reach the
        // good one.
        broken.data = png;
        good.data = write(kind(6, 5, 5));
        const QByteArray file = IconFileWriter::icon({broken, good});
        QCOMPARE(IconDecoder::decode(bytesOf(file)).images.size(), 1u);
    }

    void everyKindAndDepth_data()
    {
        QTest::addColumn<Made>("made");
        QTest::addColumn<QByteArray>("trns"); // the tRNS chunk's data, also in `made`; empty: none
        // Whether Qt's reader is a second opinion here: on 16-bit RGB with tRNS it leaves the
        // alpha of most pixels unset.
        QTest::addColumn<bool>("qtRight");
        const char *names[] = {"grey", "", "RGB", "palette", "grey+alpha", "", "RGBA"};
        const std::vector<std::pair<int, std::vector<int>>> depths = {
            {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
        // 1 x 1 and 3 x 2 leave passes of Adam7 empty; 13 x 11 fills all seven, with ragged ends.
        const std::vector<std::pair<int, int>> sizes = {{13, 11}, {1, 1}, {3, 2}, {70, 9}};
        for (const auto &[type, bitDepths] : depths) {
            for (const int depth : bitDepths) {
                for (const bool interlaced : {false, true}) {
                    for (const auto &[w, h] : sizes) {
                        Made m = kind(type, w, h);
                        m.bitDepth = depth;
                        m.interlaced = interlaced;
                        m.samples = samples(m, static_cast<quint32>(type * 100 + depth * 7 + w + h));
                        if (type == 3) { // a full palette of this depth
                            QByteArray colours;
                            for (int i = 0; i < (1 << depth); ++i)
                                colours.append(static_cast<char>(i * 3))
                                    .append(static_cast<char>(255 - i))
                                    .append(static_cast<char>(i * 11));
                            m.beforeData = chunk("PLTE", colours);
                        }
                        QTest::addRow("%s, %d bits%s, %d x %d", names[type], depth, interlaced ? ", interlaced" : "", w,
                                      h)
                            << m << QByteArray() << true;
                    }
                    // Transparency by tRNS, on every kind that takes it.
                    Made m = kind(type, 13, 11);
                    m.bitDepth = depth;
                    m.interlaced = interlaced;
                    m.samples = samples(m, static_cast<quint32>(type * 100 + depth));
                    QByteArray trns;
                    if (type == 0) {
                        // A value present in the image: the first pixel's.
                        trns = be16s({PngFileWriter::sample(m, 0, 0, 0)});
                    } else if (type == 2) {
                        // The first pixel's colour; the second pixel differs from it only in
                        // the low byte of red, which a 16-bit image must tell apart.
                        const unsigned r = PngFileWriter::sample(m, 0, 0, 0), g = PngFileWriter::sample(m, 0, 0, 1),
                                       b = PngFileWriter::sample(m, 0, 0, 2);
                        const qsizetype bytes = depth / 8;
                        m.samples.replace(3 * bytes, 3 * bytes, m.samples.mid(0, 3 * bytes));
                        m.samples[3 * bytes + bytes - 1] = static_cast<char>(m.samples[3 * bytes + bytes - 1] ^ 1);
                        trns = be16s({r, g, b});
                    } else if (type == 3) {
                        const int entries = 1 << depth;
                        QByteArray colours;
                        for (int i = 0; i < entries; ++i)
                            colours.append(static_cast<char>(i * 3))
                                .append(static_cast<char>(255 - i))
                                .append(static_cast<char>(i * 11));
                        for (int i = 0; i < std::max(1, entries - 1); ++i) // the last entry stays opaque
                            trns.append(static_cast<char>((i * 97 + 13) & 0xFF));
                        m.beforeData = chunk("PLTE", colours);
                    } else {
                        continue;
                    }
                    m.beforeData += chunk("tRNS", trns);
                    QTest::addRow("%s, %d bits%s, tRNS", names[type], depth, interlaced ? ", interlaced" : "")
                        << m << trns << !(type == 2 && depth == 16);
                }
            }
        }
        // Runs of one to five Paeth rows, unfiltered side by side: rows wider than the loops'
        // steps, and rows of fewer pixels than a run has rows.
        for (const auto &[type, bitDepths] : depths) {
            for (const int depth : bitDepths) {
                if (depth < 8)
                    continue;
                for (const auto &[w, h] : std::vector<std::pair<int, int>>{{67, 41}, {3, 9}, {1, 6}}) {
                    for (const bool interlaced : {false, true}) {
                        Made m = kind(type, w, h, {4, 4, 4, 4, 4, 1, 4, 2, 4, 4, 3, 4, 4, 4, 0});
                        m.bitDepth = depth;
                        m.interlaced = interlaced;
                        if (type == 3)
                            m.beforeData = chunk("PLTE", QByteArray(768, '\x40')); // 256 entries
                        m.samples = samples(m, static_cast<quint32>(type * 31 + depth + w));
                        QTest::addRow("%s, %d bits%s, Paeth runs, %d x %d", names[type], depth,
                                      interlaced ? ", interlaced" : "", w, h)
                            << m << QByteArray() << true;
                    }
                }
            }
        }
        // An index past a palette of one entry draws that entry at 1 bit as at every other depth
        // (Qt's reader draws opaque white at 1 bit, a colour in no palette of the file).
        for (const int depth : {1, 2, 4, 8}) {
            QTest::addRow("palette, %d bits, one entry, indices past it", depth) << [depth] {
                Made m = palette(1, {});
                m.bitDepth = depth;
                m.width = 9;
                m.height = 2;
                const int values = 1 << depth;
                m.samples.clear();
                QByteArray row(qsizetype(PngFileWriter::rowBytes(m, m.width)), '\0');
                for (int x = 0; x < m.width; ++x) { // indices 0, 1, 2 ... up to the depth's last
                    const int v = x % values, bit = x * depth;
                    row[bit / 8] = static_cast<char>(row[bit / 8] | v << (8 - depth - bit % 8));
                }
                m.samples = row + row;
                return m;
            }() << QByteArray() << (depth != 1);
        }
        QTest::addRow("grey, 4 bits, tRNS past its range") << [] {
            Made m = kind(0, 9, 3);
            m.bitDepth = 4;
            m.samples = samples(m, 4);
            m.beforeData = chunk("tRNS", be16s({16}));
            return m;
        }() << be16s({16}) << true;
        // Every 16-bit value narrowed, as grey and as the alpha of colours spread over their range.
        auto putBe16 = [](QByteArray &out, unsigned v) {
            out.append(static_cast<char>(v >> 8)).append(static_cast<char>(v));
        };
        QTest::addRow("grey, 16 bits, every value") << [&] {
            Made m = kind(0, 256, 256);
            m.bitDepth = 16;
            m.samples.clear();
            for (unsigned v = 0; v < 65536; ++v)
                putBe16(m.samples, v);
            return m;
        }() << QByteArray() << true;
        for (const int type : {4, 6}) {
            QTest::addRow("%s, 16 bits, every alpha", names[type]) << [&] {
                Made m = kind(type, 256, 256);
                m.bitDepth = 16;
                m.samples.clear();
                for (unsigned a = 0; a < 65536; ++a) {
                    putBe16(m.samples, (a * 7) & 0xFFFF);
                    if (type == 6) {
                        putBe16(m.samples, 65535 - a);
                        putBe16(m.samples, (a * 40503 + 12345) & 0xFFFF);
                    }
                    putBe16(m.samples, a);
                }
                return m;
            }() << QByteArray() << true;
        }
        // Colour and alpha whose product lies half a step from a multiple of 65535, where the
        // premultiplied value is 257k + 128 or 257k + 129: rounding either step the other way
        // changes the 8-bit pixel. Among all 2^32 pairs only a few hundred are like these.
        QTest::addRow("RGBA, 16 bits, products on both roundings' edges") << [&] {
            const std::vector<std::pair<unsigned, unsigned>> pairs = {{47848, 176},  {46186, 547},  {54644, 1387},
                                                                      {59351, 1277}, {57496, 2197}, {63814, 3827},
                                                                      {10027, 5879}, {58382, 5914}};
            Made m = kind(6, 8, 1);
            m.bitDepth = 16;
            m.samples.clear();
            for (const auto &[colour, alpha] : pairs) {
                for (int c = 0; c < 3; ++c)
                    putBe16(m.samples, colour);
                putBe16(m.samples, alpha);
            }
            return m;
        }() << QByteArray() << true;
        QTest::addRow("RGBA, interlaced, all filters") << [] {
            Made m = kind(6, 67, 41);
            m.interlaced = true;
            return m;
        }() << QByteArray() << true;
    }

    void everyKindAndDepth()
    {
        QFETCH(Made, made);
        QFETCH(QByteArray, trns);
        QFETCH(bool, qtRight);
        const QByteArray png = write(made);
        const std::vector<pictures::Picture::Entry> images = decodeEntry(png);
        QCOMPARE(images.size(), 1u);
        QCOMPARE(images.front().bitDepth, made.bitDepth * channels(made.colourType));
        const QImage expected = reference(made, trns);
        QVERIFY(samePixels(images.front().image, expected));
        if (qtRight)
            QVERIFY(samePixels(images.front().image, qtReads(png)));
    }

    void sizeLimitBeforeAnyWork_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("read");
        const int limit = PngDecoder::kMaxSide;
        QTest::addRow("at the limit") << limit << 1 << true;
        QTest::addRow("one column past it") << limit + 1 << 1 << false;
        QTest::addRow("one row past it") << 1 << limit + 1 << false;
        QTest::addRow("65535 x 65535") << 65535 << 65535 << false;
        // The largest side the PNG format allows.
        QTest::addRow("2^31 - 1 wide") << 0x7FFFFFFF << 1 << false;
    }

    void sizeLimitBeforeAnyWork()
    {
        // Image data for one row of the limit's width: a header past the limit is refused
        // whatever its data, before anything is allocated or inflated.
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, read);
        Made m;
        m.colourType = 6;
        m.bitDepth = 16;
        // The file is made no larger than the limit on either side; the size under test is written
        // into its header afterwards.
        m.width = std::min(width, PngDecoder::kMaxSide);
        m.height = std::min(height, PngDecoder::kMaxSide);
        m.samples = QByteArray(qsizetype(rowBytes(m, m.width)) * m.height, '\x40');
        QByteArray png = write(m);
        // IHDR's type and 13 data bytes, after the 8-byte signature and the 4-byte length. Width
        // is then at 4 and height at 8, each as eight hex digits turned into four bytes: 65535
        // becomes 0000ffff.
        QByteArray ihdr = png.mid(12, 17);
        ihdr.replace(4, 4, QByteArray::fromHex(QByteArray::number(width, 16).rightJustified(8, '0')));
        ihdr.replace(8, 4, QByteArray::fromHex(QByteArray::number(height, 16).rightJustified(8, '0')));
        // Replaces the whole chunk of 4 + 4 + 13 + 4 = 25 bytes. chunk() makes a fresh CRC; with
        // the old one the header would be refused for its checksum and the limit never tested.
        png.replace(8, 25, chunk("IHDR", ihdr.mid(4)));
        const std::optional<PngDecoder::Header> header = PngDecoder::header(bytesOf(png));
        // A header past the limit still parses; reads() is what turns it down.
        QVERIFY(header);
        QCOMPARE(header->width, static_cast<std::uint32_t>(width));
        QCOMPARE(PngDecoder::reads(*header), read);
        const QImage image = PngDecoder::decode(bytesOf(png));
        QCOMPARE(image.isNull(), !read);
        if (read)
            QCOMPARE(image.size(), QSize(width, height));
    }

    void everyCutOfAnEntryIsSafe_data()
    {
        QTest::addColumn<Made>("made");
        QTest::newRow("palette") << kind(3, 5, 3);
        QTest::newRow("grey, 2 bits, interlaced") << [] {
            Made m = kind(0, 9, 7);
            // The depth has to be set before samples() is called, as it decides the number of
            // bytes.
            m.bitDepth = 2, m.interlaced = true, m.samples = samples(m, 3);
            return m;
        }();
        QTest::newRow("RGBA, 16 bits, interlaced") << [] {
            Made m = kind(6, 5, 5);
            m.bitDepth = 16, m.interlaced = true, m.samples = samples(m, 5);
            return m;
        }();
    }

    void everyCutOfAnEntryIsSafe()
    {
        // Each prefix of a small file: refused or decoded, never read past its end (ASan).
        // Only IEND's CRC may be missing, in part or whole.
        QFETCH(Made, made);
        const QByteArray png = write(made);
        // left() copies the prefix, so a read past its end doesn't just land in the rest of `png`.
        // These prefixes all stop before IEND's type is complete.
        for (qsizetype n = 0; n < png.size() - 4; ++n)
            QVERIFY2(PngDecoder::decode(bytesOf(png.left(n))).isNull(), qPrintable(QString::number(n)));
        // Five prefixes, from the one with no CRC at all up to the whole file.
        for (qsizetype n = png.size() - 4; n <= png.size(); ++n)
            QVERIFY(!PngDecoder::decode(bytesOf(png.left(n))).isNull());
    }
};

QTEST_MAIN(PngEntryTest)
#include "PngEntryTest.moc"
