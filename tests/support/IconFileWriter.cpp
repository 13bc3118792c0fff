// SPDX-License-Identifier: MIT
// Writes icon, cursor and bitmap files byte for byte as a test describes them.
#include "IconFileWriter.h"

#include <QBuffer>

namespace testing_support {

// Builds little-endian icon, cursor and bitmap bytes field by field, so that a test can describe
// sound files as well as ones whose headers contradict their content. Image data comes from
// bitmap() or png(); entryFor() pairs a bitmap with matching directory fields, and file() puts
// header, directory and data together. Where an optional field is set, it replaces the value
// otherwise worked out from the content, and nothing else is adjusted to agree with it.
void IconFileWriter::putU16(QByteArray &out, std::uint32_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8 & 0xFF));
}

void IconFileWriter::putU32(QByteArray &out, std::uint32_t value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

// Rows and mask are built first because the header states the size of the rows; the output order
// is header, masks, palette, rows, transparency mask.
QByteArray IconFileWriter::bitmap(const Bitmap &b)
{
    const bool core = b.headerSize == 12;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 15 bytes, and (120 + 31) / 32
    // * 4 gives 16.
    const std::size_t stride = (std::size_t(b.width) * std::size_t(b.bpp) + 31) / 32 * 4;
    QByteArray rows;
    // Run-length data is taken ready-made from the test, and the pixels are not looked at.
    if (b.compression == 1 || b.compression == 2) {
        rows = b.rle;
    } else {
        // Bitmap rows are stored bottom row first, while pixels lists them from the top.
        for (int y = b.height - 1; y >= 0; --y) {
            QByteArray row(static_cast<qsizetype>(stride), '\0');
            for (int x = 0; x < b.width; ++x) {
                // Throws std::out_of_range when pixels holds fewer than width * height values.
                const std::uint32_t v = b.pixels.at(std::size_t(y) * std::size_t(b.width) + std::size_t(x));
                auto *p = reinterpret_cast<std::uint8_t *>(row.data());
                switch (b.bpp) {
                case 1:
                case 2:
                case 4: {
                    const int bit = x * b.bpp;
                    // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and
                    // x = 1 by 0. A value must fit its depth, or its upper bits run into the pixel
                    // before it.
                    p[bit / 8] |= static_cast<std::uint8_t>(v << (8 - b.bpp - bit % 8));
                    break;
                }
                case 8:
                    p[x] = static_cast<std::uint8_t>(v);
                    break;
                case 16:
                    p[std::size_t(x) * 2] = v & 0xFF;
                    p[std::size_t(x) * 2 + 1] = v >> 8 & 0xFF;
                    break;
                case 24:
                    p[std::size_t(x) * 3] = v & 0xFF;
                    p[std::size_t(x) * 3 + 1] = v >> 8 & 0xFF;
                    p[std::size_t(x) * 3 + 2] = v >> 16 & 0xFF;
                    break;
                case 32:
                    for (int i = 0; i < 4; ++i)
                        p[std::size_t(x) * 4 + std::size_t(i)] = v >> (8 * i) & 0xFF;
                    break;
                default: // a depth no decoder knows: the rows stay zero
                    break;
                }
            }
            rows += row;
        }
    }
    QByteArray mask;
    if (!b.transparent.empty()) {
        // One bit a pixel, padded like the colour rows: 33 pixels take 8 bytes. A set bit means
        // transparent.
        const std::size_t maskStride = (std::size_t(b.width) + 31) / 32 * 4;
        for (int y = b.height - 1; y >= 0; --y) {
            QByteArray row(static_cast<qsizetype>(maskStride), '\0');
            for (int x = 0; x < b.width; ++x)
                if (b.transparent.at(std::size_t(y) * std::size_t(b.width) + std::size_t(x)))
                    row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            mask += row;
        }
    }

    QByteArray out;
    putU32(out, b.headerSize);
    const std::int32_t width = b.headerWidth.value_or(b.width);
    // An icon's header counts the colour and mask rows together, so 16 rows are stated as 32, even
    // when no mask is written.
    const std::int32_t height = b.headerHeight.value_or(2 * b.height);
    if (core) {
        putU16(out, static_cast<std::uint32_t>(width));
        putU16(out, static_cast<std::uint32_t>(height));
        putU16(out, 1);
        putU16(out, static_cast<std::uint32_t>(b.bpp));
    } else {
        putU32(out, static_cast<std::uint32_t>(width));
        putU32(out, static_cast<std::uint32_t>(height));
        putU16(out, 1);
        putU16(out, static_cast<std::uint32_t>(b.bpp));
        putU32(out, b.compression);
        putU32(out, b.sizeImage.value_or(static_cast<std::uint32_t>(rows.size())));
        putU32(out, 0);
        putU32(out, 0);
        putU32(out, b.colorsUsed.value_or(static_cast<std::uint32_t>(b.palette.size())));
        putU32(out, 0);
        // Later headers carry the masks (and colour space fields, left zero) inside.
        std::size_t extra = 0;
        for (std::uint32_t m : b.masks) {
            // Only masks that fit inside the header go here: a 52-byte one takes three, at 40, 44
            // and 48. A 40-byte one takes none, and they follow it instead.
            if (b.headerSize == 40 || extra + 40 >= b.headerSize)
                break;
            putU32(out, m);
            extra += 4;
        }
        // Fills up to the stated size: a 108-byte header with four masks stands at 56 bytes and
        // gets 52 zeros.
        while (static_cast<std::uint32_t>(out.size()) < b.headerSize)
            out.append('\0');
        if (b.headerSize == 40)
            for (std::uint32_t m : b.masks)
                putU32(out, m);
    }
    // Palette entries go blue, green, red, then a zero byte, which the 12-byte header's three-byte
    // entries lack.
    for (QRgb c : b.palette) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        if (!core)
            out.append('\0');
    }
    out += rows;
    out += mask;
    // Cut last, so the header still states the full size of the rows, while entryFor() measures
    // the shortened data.
    if (b.dropLastByte)
        out.chop(1);
    return out;
}

QByteArray IconFileWriter::png(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

IconFileWriter::Entry IconFileWriter::entryFor(const Bitmap &b)
{
    Entry e;
    e.data = bitmap(b);
    // The directory has one byte for each side, where 0 stands for 256; larger sides are written
    // as 0 too.
    e.width = static_cast<std::uint8_t>(b.width >= 256 ? 0 : b.width);
    e.height = static_cast<std::uint8_t>(b.height >= 256 ? 0 : b.height);
    // 4 bits give 16 colours; from 8 bits up the count does not fit the byte and is written as 0.
    e.colorCount = static_cast<std::uint8_t>(b.bpp < 8 ? 1 << b.bpp : 0);
    e.bitCountOrHotY = static_cast<std::uint16_t>(b.bpp);
    return e;
}

QByteArray IconFileWriter::file(std::uint16_t type, const std::vector<Entry> &entries,
                                std::optional<std::uint16_t> count, std::uint16_t reserved)
{
    QByteArray out;
    putU16(out, reserved);
    putU16(out, type);
    // An overriding count changes only this field; the entries written stay as many as were
    // passed.
    putU16(out, count.value_or(static_cast<std::uint16_t>(entries.size())));
    // Data starts after the 6-byte header and 16 bytes for each entry: at 38 for two entries.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry &e : entries) {
        out.append(static_cast<char>(e.width));
        out.append(static_cast<char>(e.height));
        out.append(static_cast<char>(e.colorCount));
        out.append('\0');
        putU16(out, e.planesOrHotX);
        putU16(out, e.bitCountOrHotY);
        putU32(out, e.size.value_or(static_cast<std::uint32_t>(e.data.size())));
        putU32(out, e.offset.value_or(offset));
        // Moves on by the real data size, so an entry with a false size or offset does not shift
        // those after it.
        offset += static_cast<std::uint32_t>(e.data.size());
    }
    for (const Entry &e : entries)
        out += e.data;
    return out;
}

} // namespace testing_support
