// SPDX-License-Identifier: MIT
// Writes PNG files chunk by chunk from samples a test gives.
#include "PngFileWriter.h"

#include <algorithm>
#include <cstdlib>

namespace testing_support {

namespace {

// Builds a complete PNG in memory from packed samples. write() cuts the samples into rows, or into
// seven interlace passes of repacked rows, has each set filtered, deflates the joined result and
// wraps it in chunks behind the signature. The edit hooks run between those stages, so a change to
// the filtered rows still gets a matching zlib checksum and chunk CRCs, while a change to the
// finished file stays exactly as made. Nothing is kept between calls, and row sizes and pixel
// offsets derive from colour type and bit depth.
void putBe32(QByteArray &out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((v >> shift) & 0xFF));
}

int bitsPerPixel(const PngFileWriter::Image &m)
{
    return PngFileWriter::channels(m.colourType) * m.bitDepth;
}

// One row filtered by `filter`, its filter byte first.
QByteArray filterRow(int filter, const QByteArray &row, const QByteArray &above, qsizetype bpp)
{
    QByteArray out;
    out.append(static_cast<char>(filter));
    for (qsizetype i = 0; i < row.size(); ++i) {
        const int x = static_cast<std::uint8_t>(row[i]);
        // Neighbours are taken bpp bytes back, not one, so a sample is compared with the same
        // channel of the previous pixel. Left of the first pixel they count as 0; `above` must be
        // at least as long as `row`.
        const int a = i >= bpp ? static_cast<std::uint8_t>(row[i - bpp]) : 0;
        const int b = static_cast<std::uint8_t>(above[i]);
        const int c = i >= bpp ? static_cast<std::uint8_t>(above[i - bpp]) : 0;
        int predicted = 0;
        if (filter == 1) {
            predicted = a;
        } else if (filter == 2) {
            predicted = b;
        } else if (filter == 3) {
            predicted = (a + b) / 2;
        } else if (filter == 4) {
            // Paeth: the neighbour nearest to a + b - c wins, ties going to a, then b. With a =
            // 10, b = 20, c = 12, p is 18 and the distances are 8, 2 and 6, so b is taken.
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
            predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        // The difference wraps modulo 256: 5 predicted as 10 is stored as 251, and a decoder
        // adding 10 gets 5 again.
        out.append(static_cast<char>((x - predicted) & 0xFF));
    }
    return out;
}

// The rows of one image (or one interlace pass), each filtered as `filters` says.
QByteArray filtered(const PngFileWriter::Image &m, const std::vector<QByteArray> &rows)
{
    // Packed depths round up to one byte: 1-bit grey gives 1 / 8 = 0, hence 1, while 16-bit RGBA
    // gives 8.
    const auto bpp = static_cast<qsizetype>(std::max(1, bitsPerPixel(m) / 8));
    QByteArray out;
    // The first row sees a row of zeros above it. That is why each interlace pass needs a call of
    // its own.
    QByteArray above(rows.empty() ? 0 : rows.front().size(), '\0');
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const QByteArray &row = rows[y];
        // The list repeats down the image: {1, 4} over five rows gives 1, 4, 1, 4, 1. It needs at
        // least one entry as soon as there is a row.
        const int filter = m.filters[y % m.filters.size()];
        if (filter != PngFileWriter::kAdaptive) {
            out += filterRow(filter, row, above, bpp);
        } else {
            QByteArray best;
            long bestSum = -1;
            for (int f = 0; f <= 4; ++f) {
                const QByteArray candidate = filterRow(f, row, above, bpp);
                long sum = 0;
                // Starts at 1 to leave the filter byte out of the sum; a stored 251 counts as 5.
                for (qsizetype i = 1; i < candidate.size(); ++i)
                    sum += std::abs(static_cast<int>(static_cast<std::int8_t>(candidate[i])));
                // The strict comparison keeps the lowest filter number on a tie.
                if (bestSum < 0 || sum < bestSum)
                    best = candidate, bestSum = sum;
            }
            out += best;
        }
        // Filters predict from the unfiltered bytes, so the plain row is carried on, not its
        // filtered form.
        above = row;
    }
    return out;
}

// Pixel x of a packed row, as `bits` bits, copied into `out` at pixel i.
void copyPixel(const QByteArray &row, int x, QByteArray &out, int i, int bits)
{
    if (bits >= 8) {
        out.replace(qsizetype(i) * bits / 8, bits / 8, row.mid(qsizetype(x) * bits / 8, bits / 8));
        return;
    }
    // Pixels fill a byte from its high bits. With 2 bits, pixel 3 starts at bit 6 and is read with
    // shift 0; written as pixel 1 it starts at bit 2 and shifts left by 4. The result is ORed in,
    // so `out` must start zeroed.
    const int from = x * bits, to = i * bits;
    const unsigned value = (static_cast<std::uint8_t>(row[from / 8]) >> (8 - bits - from % 8)) & ((1u << bits) - 1);
    out[to / 8] = static_cast<char>(static_cast<std::uint8_t>(out[to / 8]) | value << (8 - bits - to % 8));
}

} // namespace

int PngFileWriter::channels(int colourType)
{
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

std::size_t PngFileWriter::rowBytes(const Image &m, int width)
{
    // Rounds up to whole bytes: 7 pixels of 4 bits are 28 bits, so 4 bytes. The width is a
    // parameter because interlace passes are narrower than the image.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel(m)) + 7) / 8;
}

unsigned PngFileWriter::sample(const Image &m, int x, int y, int channel)
{
    const auto *row = reinterpret_cast<const std::uint8_t *>(m.samples.constData()) +
                      rowBytes(m, m.width) * static_cast<std::size_t>(y);
    // Bit offset within the row: for 8-bit RGBA, channel 1 of pixel 2 is at (2 * 4 + 1) * 8 = 72,
    // which is byte 9.
    const std::size_t bit = (static_cast<std::size_t>(x) * static_cast<std::size_t>(channels(m.colourType)) +
                             static_cast<std::size_t>(channel)) *
                            static_cast<std::size_t>(m.bitDepth);
    if (m.bitDepth == 16)
        return static_cast<unsigned>(row[bit / 8]) << 8 | row[bit / 8 + 1];
    if (m.bitDepth == 8)
        return row[bit / 8];
    return (row[bit / 8] >> (8 - m.bitDepth - static_cast<int>(bit % 8))) & ((1u << m.bitDepth) - 1);
}

QByteArray PngFileWriter::chunk(const char *type, const QByteArray &data, bool badCrc)
{
    QByteArray out;
    putBe32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data but not the length, so the two are joined first. Exactly four
    // bytes of `type` are read.
    const QByteArray typed = QByteArray(type, 4) + data;
    out += typed;
    // CRC-32 of type and data, bit by bit: small and plainly right.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : typed) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1u ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    // Flipping one bit guarantees a CRC that differs from the right one.
    putBe32(out, ~crc ^ (badCrc ? 1u : 0u));
    return out;
}

QByteArray PngFileWriter::zlib(const QByteArray &raw)
{
    return qCompress(raw, 6).mid(4); // qCompress puts the length in front of the stream
}

QByteArray PngFileWriter::be16s(std::initializer_list<unsigned> values)
{
    QByteArray out;
    for (const unsigned v : values)
        out.append(static_cast<char>(v >> 8 & 0xFF)).append(static_cast<char>(v & 0xFF));
    return out;
}

QByteArray PngFileWriter::write(const Image &m)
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
        // Adam7: each pass a small image of its own, its rows filtered on their own.
        const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &p : passes) {
            // Columns of this pass, rounded up: width 7 from column 4 in steps of 8 gives (3 + 7)
            // / 8 = 1. A pass without columns must add no rows, or stray filter bytes would enter
            // the data.
            const int width = m.width > p[0] ? (m.width - p[0] + p[2] - 1) / p[2] : 0;
            std::vector<QByteArray> rows;
            for (int y = p[1]; y < m.height && width > 0; y += p[3]) {
                QByteArray row(qsizetype(rowBytes(m, width)), '\0');
                const QByteArray full = rowOf(y);
                for (int i = 0; i < width; ++i)
                    copyPixel(full, p[0] + i * p[2], row, i, bitsPerPixel(m));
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
    // The last piece may be shorter: 100 bytes in pieces of 40 give 40, 40 and 20. A stream that
    // streamEdit empties writes no IDAT.
    for (qsizetype at = 0; at < stream.size(); at += piece)
        out += chunk("IDAT", stream.mid(at, piece), m.badIdatCrc);
    out += m.afterData + chunk("IEND", {});
    if (m.fileEdit)
        m.fileEdit(out);
    return out;
}

} // namespace testing_support
