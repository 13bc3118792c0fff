// SPDX-License-Identifier: MIT
// Icon files made to cost a decoder as much work as they can.
#include "HostileIcons.h"

#include "IconFileWriter.h"

#include <algorithm>
#include <array>

namespace testing_support {

namespace {

void putBe32(QByteArray &out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((v >> shift) & 0xFF));
}

// A byte at a time through a table: the files below hold millions of chunks.
std::uint32_t crc32(const char *bytes, qsizetype size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1u ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<std::uint8_t>(bytes[i])) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t crc32(const QByteArray &bytes)
{
    return crc32(bytes.constData(), bytes.size());
}

std::uint32_t be32(const char *p)
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[2])) << 8 | static_cast<std::uint8_t>(p[3]);
}

std::uint32_t adler32(const QByteArray &bytes)
{
    std::uint32_t a = 1, b = 0;
    for (const char c : bytes) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

QByteArray ihdr(int width, int height, int bitDepth, int colourType, bool interlaced = false)
{
    QByteArray data;
    putBe32(data, static_cast<std::uint32_t>(width));
    putBe32(data, static_cast<std::uint32_t>(height));
    data.append(static_cast<char>(bitDepth)).append(static_cast<char>(colourType)).append(2, '\0');
    data.append(interlaced ? '\1' : '\0');
    return HostileIcons::chunk("IHDR", data);
}

// The stream in IDAT chunks of `piece` bytes.
QByteArray dataChunks(const QByteArray &stream, qsizetype piece)
{
    QByteArray out;
    out.reserve(stream.size() + (stream.size() / piece + 1) * 12);
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        const qsizetype length = std::min(piece, stream.size() - at);
        putBe32(out, static_cast<std::uint32_t>(length));
        const qsizetype typed = out.size();
        out.append("IDAT", 4).append(stream.constData() + at, length);
        putBe32(out, crc32(out.constData() + typed, length + 4));
    }
    return out;
}

QByteArray png(const QByteArray &header, const QByteArray &stream)
{
    return QByteArray::fromHex("89504e470d0a1a0a") + header + HostileIcons::chunk("IDAT", stream) +
           HostileIcons::chunk("IEND", {});
}

// Writes deflate's bits, first bit lowest, as the format wants them.
class BitWriter {
public:
    void bits(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            bit((value >> i) & 1u);
    }
    // A Huffman code goes most significant bit first.
    void code(std::uint32_t value, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            bit((value >> i) & 1u);
    }
    QByteArray finish()
    {
        if (used_)
            out_.append(static_cast<char>(current_));
        return out_;
    }

private:
    void bit(std::uint32_t b)
    {
        current_ |= b << used_;
        if (++used_ == 8) {
            out_.append(static_cast<char>(current_));
            current_ = 0;
            used_ = 0;
        }
    }
    QByteArray out_;
    std::uint32_t current_ = 0;
    int used_ = 0;
};

} // namespace

QByteArray HostileIcons::chunk(const char *type, const QByteArray &data)
{
    QByteArray out;
    putBe32(out, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    putBe32(out, crc32(typed));
    return out;
}

QByteArray HostileIcons::blankPng(int width, int height, int lastFilter)
{
    const qsizetype row = 1 + qsizetype{width} * 4;
    QByteArray raw(row * height, '\0');
    raw[row * (height - 1)] = static_cast<char>(lastFilter);
    return png(ihdr(width, height, 8, 6), qCompress(raw, 9).mid(4)); // qCompress puts the size first
}

QByteArray HostileIcons::paddedPng(int padding)
{
    // Stored blocks throughout: empty ones (a header byte, a length of 0 and its complement),
    // then the final one with the single row.
    QByteArray stream = QByteArray::fromHex("7801") + QByteArray::fromHex("000000ffff").repeated(padding / 5);
    const QByteArray raw = QByteArray::fromHex("00ff000080"); // filter 0, one red pixel at half alpha
    stream += QByteArray::fromHex("010500faff") + raw;
    putBe32(stream, adler32(raw));
    return png(ihdr(1, 1, 8, 6), stream);
}

QByteArray HostileIcons::deepBomb(int side, std::int64_t inflated)
{
    // One block with its own codes: a zero byte, then matches of 258 bytes one back, each
    // written in two bits (length 258 in one, the only distance in the other).
    BitWriter w;
    w.bits(1, 1);  // the final block
    w.bits(2, 2);  // with codes of its own
    w.bits(29, 5); // 286 literal and length codes
    w.bits(0, 5);  // one distance code
    w.bits(14, 4); // 18 code length codes, in the format's order
    // Lengths of the code length codes, in the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1:
    // 18 (a run of zeros) gets 1 bit, 1 and 2 get 2 bits.
    for (const int length : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2})
        w.bits(static_cast<std::uint32_t>(length), 3);
    // Code lengths: symbol 0 and end of block 2 bits, length 258 (symbol 285) 1 bit, and the
    // distance code 1 bit; zeros between. Codes: 18 = 0, 1 = 10, 2 = 11.
    const auto two = [&w] { w.code(3, 2); };
    const auto one = [&w] { w.code(2, 2); };
    const auto zeros = [&w](int n) {
        w.code(0, 1);
        w.bits(static_cast<std::uint32_t>(n - 11), 7);
    };
    two();      // symbol 0
    zeros(138); // 1 .. 138
    zeros(117); // 139 .. 255
    two();      // 256, the end of the block
    zeros(28);  // 257 .. 284
    one();      // 285
    one();      // distance code 0
    // Literal/length codes: 285 = 0, 0 = 10, 256 = 11; distance 0 = 0.
    w.code(2, 2);
    const std::int64_t matches = (inflated - 1) / 258;
    for (std::int64_t i = 0; i < matches; ++i)
        w.code(0, 2);
    w.code(3, 2);
    QByteArray stream = QByteArray::fromHex("7801") + w.finish();
    const std::int64_t total = 1 + matches * 258;
    putBe32(stream, static_cast<std::uint32_t>(total % 65521) << 16 | 1u); // Adler-32 of zeros
    return png(ihdr(side, side, 16, 6), stream);
}

QByteArray HostileIcons::onePixelPng()
{
    return png(ihdr(1, 1, 8, 6), qCompress(QByteArray::fromHex("00ff000080"), 9).mid(4));
}

QByteArray HostileIcons::noisyPng(int side, std::uint32_t seed)
{
    // Adam7's passes, each row filtered by Paeth: the filtered bytes are made up directly, so
    // that the decoder has every row to unfilter and every pixel to premultiply at 16 bits. Half
    // of each byte is noise: the stream is as long as an encoder makes it for such a picture.
    constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    QByteArray raw;
    std::uint32_t state = seed * 2654435761u + 1;
    for (const auto &p : kPasses) {
        const int w = side > p[0] ? (side - p[0] + p[2] - 1) / p[2] : 0;
        const int h = side > p[1] ? (side - p[1] + p[3] - 1) / p[3] : 0;
        if (!w || !h)
            continue;
        for (int y = 0; y < h; ++y) {
            raw.append('\4');
            const qsizetype start = raw.size();
            raw.resize(start + qsizetype{w} * 8);
            for (qsizetype i = start; i < raw.size(); ++i) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                raw[i] = static_cast<char>(state & 0x0F);
            }
        }
    }
    return QByteArray::fromHex("89504e470d0a1a0a") + ihdr(side, side, 16, 6, true) +
           dataChunks(qCompress(raw, 1).mid(4), 8192) + chunk("IEND", {});
}

QByteArray HostileIcons::oneByteChunks(const QByteArray &png)
{
    QByteArray stream, before, after;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const qsizetype length = be32(png.constData() + at);
        const QByteArray whole = png.mid(at, length + 12);
        if (png.mid(at + 4, 4) == "IDAT")
            stream += png.mid(at + 8, length);
        else
            (stream.isEmpty() ? before : after) += whole;
        at += length + 12;
    }
    return png.left(8) + before + dataChunks(stream, 1) + after;
}

QByteArray HostileIcons::iconOf(const QByteArray &png)
{
    IconFileWriter::Entry entry;
    entry.data = png;
    return IconFileWriter::icon({entry});
}

QByteArray HostileIcons::sameEntry(const QByteArray &data, int count, bool shrinking)
{
    QByteArray out;
    IconFileWriter::putU16(out, 0);
    IconFileWriter::putU16(out, 1);
    IconFileWriter::putU16(out, static_cast<std::uint32_t>(count));
    for (int i = 0; i < count; ++i) {
        out.append(4, '\0'); // width, height, colours, reserved: the data's own header decides
        IconFileWriter::putU16(out, 1);
        IconFileWriter::putU16(out, 32);
        IconFileWriter::putU32(out, static_cast<std::uint32_t>(data.size() - (shrinking ? i : 0)));
        IconFileWriter::putU32(out, static_cast<std::uint32_t>(6 + 16 * count));
    }
    return out + data;
}

namespace {

std::vector<HostileIcons::File> make(HostileIcons::Size size);

} // namespace

const std::vector<HostileIcons::File> &HostileIcons::all(Size size)
{
    if (size == Size::Full) {
        static const std::vector<File> full = make(Size::Full);
        return full;
    }
    static const std::vector<File> seed = make(Size::Seed);
    return seed;
}

namespace {

std::vector<HostileIcons::File> make(HostileIcons::Size size)
{
    using File = HostileIcons::File;
    using H = HostileIcons;
    const bool full = size == HostileIcons::Size::Full;
    std::vector<File> files;
    const QByteArray badLastRow = H::blankPng(1024, 1024, 5), soundBlank = H::blankPng(1024, 1024, 0);
    files.push_back({"bad_last_row_x1000", H::sameEntry(badLastRow, 1000), 0, 0, 1, true, false, 1,
                     H::sameEntry(soundBlank, 1000)});
    files.push_back({"bad_last_row_x65535", H::sameEntry(badLastRow, 65535), 0, 0, 1, true, false, 1,
                     H::sameEntry(soundBlank, 65535)});
    // Padding far beyond what one pixel needs is refused unread; a little is shown.
    const QByteArray heavily = H::paddedPng(full ? 4 * 1024 * 1024 : 64 * 1024), pixel = H::onePixelPng();
    files.push_back(
        {"padded_1x1_x1000", H::sameEntry(heavily, 1000), 0, 0, 0, true, false, 0, H::sameEntry(pixel, 1000)});
    files.push_back({"padded_1x1_slightly_x1000", H::sameEntry(H::paddedPng(1024), 1000), 1000, 1000, 1, true, false, 1,
                     H::sameEntry(pixel, 1000)});
    // The same padding under a thousand different sizes: each is measured, until measuring has
    // cost what the file may spend.
    files.push_back({"padded_1x1_sizes_x1000", H::sameEntry(heavily, 1000, true), 0, 0, 0, false, false, 0,
                     H::sameEntry(pixel, 1000, true)});
    // Inflating to 2 GiB (or 64 MiB): whatever a decoder shows, it shows only the 1024 x 1024
    // picture the header names.
    files.push_back({"deep_bomb",
                     H::sameEntry(H::deepBomb(1024, full ? std::int64_t{2} << 30 : std::int64_t{64} << 20), 1), 1, 1, 1,
                     true, false, 1,
                     H::sameEntry(png(ihdr(1024, 1024, 16, 6),
                                      qCompress(QByteArray(qsizetype{1024} * (1 + 1024 * 8), '\0'), 9).mid(4)),
                                  1)});

    // Different broken pictures, each as large as allowed: only what the budget pays for is
    // tried (four of 1024 x 1024).
    std::vector<IconFileWriter::Entry> different, differentSound;
    for (int i = 0; i < 16; ++i) {
        IconFileWriter::Entry e;
        e.data = H::blankPng(1024, 1024 - i, 5);
        different.push_back(e);
        e.data = H::blankPng(1024, 1024 - i, 0);
        differentSound.push_back(e);
    }
    files.push_back({"bad_different_x16", IconFileWriter::icon(different), 0, 0, 4, true, false, 4,
                     IconFileWriter::icon(differentSound)});

    // Thousands of tiny pictures, each in its own bytes: each counts as 64 x 64, so 1,024 are
    // tried and shown, and only the first is decoded when the file is chosen.
    const int tiny = full ? 65535 : 4096;
    IconFileWriter::Bitmap dot;
    dot.width = dot.height = 1;
    dot.bpp = 32;
    dot.pixels = {0xFF00FF00};
    const QByteArray dots = IconFileWriter::icon(
        std::vector<IconFileWriter::Entry>(static_cast<std::size_t>(tiny), IconFileWriter::entryFor(dot)));
    files.push_back({"tiny_different_x" + std::to_string(tiny), dots, 1024, 1024, 1024, true, false, 1, dots});

    // Tiny pictures each in its own bytes, each padded with as many empty blocks as the
    // padding rule lets through: the padding is paid for as pixels, 16 for each byte past a
    // little wrapping, so 68 of them are tried and shown (about 61,000 pixels each).
    const int paddedCount = full ? 1024 : 64;
    const int paddedShown = full ? 68 : 64;
    IconFileWriter::Entry padded, plainPixel;
    padded.data = H::paddedPng(4080);
    plainPixel.data = pixel;
    files.push_back({"padded_1x1_different_x" + std::to_string(paddedCount),
                     IconFileWriter::icon(std::vector<IconFileWriter::Entry>(std::size_t(paddedCount), padded)),
                     paddedShown, paddedShown, paddedShown, true, false, 1,
                     IconFileWriter::icon(std::vector<IconFileWriter::Entry>(std::size_t(paddedCount), plainPixel))});

    // The costliest pictures the decoder takes, four of one size (a file may decode that many):
    // all four tried when every image is asked, one when the file is shown.
    const int side = full ? 1024 : 16;
    std::vector<IconFileWriter::Entry> deep;
    for (std::uint32_t i = 0; i < 4; ++i) {
        IconFileWriter::Entry e;
        e.data = H::noisyPng(side, i + 1);
        deep.push_back(e);
    }
    const QByteArray fourDeep = IconFileWriter::icon(deep);
    files.push_back({"deep_noisy_x4", fourDeep, 4, 4, 4, true, false, 1, fourDeep});

    // One such picture in a chunk a byte (4 million chunks, 55 MiB): each chunk's walk is paid
    // for, and the walk stops, refused, once it has cost what a file may spend; as a plain PNG
    // under an icon's name, the same. The small ones are walked whole and shown.
    const QByteArray noisy = deep.front().data, chopped = H::oneByteChunks(noisy);
    const int choppedImages = full ? 0 : 1;
    files.push_back({"one_byte_chunks", H::iconOf(chopped), choppedImages, choppedImages, choppedImages, false, false,
                     choppedImages, H::iconOf(noisy)});
    files.push_back({"one_byte_chunks_plain", chopped, choppedImages, choppedImages, choppedImages, false, true,
                     choppedImages, noisy});
    // A plain PNG of one pixel padded to 60 MB (64 KiB): refused once its walk passes what the
    // file may spend (or by the padding rule), as inside an icon.
    files.push_back({"padded_plain", H::paddedPng(full ? 60'000'000 : 64 * 1024), 0, 0, 0, true, true, 0, pixel});
    return files;
}

} // namespace

} // namespace testing_support
