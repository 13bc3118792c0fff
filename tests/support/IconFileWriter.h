// SPDX-License-Identifier: MIT
// Writes icon, cursor and bitmap files byte for byte as a test describes them, including
// the damaged and unusual layouts a decoder must survive.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <optional>
#include <vector>

namespace testing_support {

class IconFileWriter {
public:
    // One bitmap entry: a BITMAPINFOHEADER (or a core, V2, V3, V4, V5 header), its palette
    // or bit masks, the colour rows bottom-up and the AND mask.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int bpp = 32;
        std::uint32_t compression = 0;    // 0 RGB, 1 RLE8, 2 RLE4, 3 BITFIELDS
        std::uint32_t headerSize = 40;    // 12, 40, 52, 56, 108 or 124
        std::vector<QRgb> palette;        // written as B, G, R, 0 (B, G, R for a core header)
        std::vector<std::uint32_t> masks; // red, green, blue[, alpha]; inline after a 40-byte header
        // One value per pixel, top row first: a palette index, or the stored pixel value
        // (0xAARRGGBB for 32 bpp, 0xRRGGBB for 24 bpp, the raw 16-bit word for 16 bpp).
        std::vector<std::uint32_t> pixels;
        std::vector<bool> transparent;            // the AND mask, top row first; empty writes no mask
        QByteArray rle;                           // replaces the colour rows when compressed
        std::optional<std::int32_t> headerWidth;  // written instead of width
        std::optional<std::int32_t> headerHeight; // written instead of 2 x height
        std::optional<std::uint32_t> colorsUsed;  // default: the palette's size
        std::optional<std::uint32_t> sizeImage;   // default: the colour rows' size
        bool dropLastByte = false;                // cuts the entry short by one byte
    };

    struct Entry {
        QByteArray data; // bitmap() or png() bytes
        std::uint8_t width = 0;
        std::uint8_t height = 0;
        std::uint8_t colorCount = 0;
        std::uint16_t planesOrHotX = 1;
        std::uint16_t bitCountOrHotY = 32;
        std::optional<std::uint32_t> size;   // default: data's size
        std::optional<std::uint32_t> offset; // default: where the data is written
    };

    static QByteArray bitmap(const Bitmap &b);
    static QByteArray png(const QImage &image);
    // Type 1 (icon) or 2 (cursor); `count` overrides the number of entries the directory
    // claims. Entries' data follow the directory in order.
    static QByteArray file(std::uint16_t type, const std::vector<Entry> &entries,
                           std::optional<std::uint16_t> count = std::nullopt, std::uint16_t reserved = 0);
    static QByteArray icon(const std::vector<Entry> &entries) { return file(1, entries); }
    // An entry whose directory fields agree with the bitmap (as a careful writer leaves them).
    static Entry entryFor(const Bitmap &b);

    static void putU16(QByteArray &out, std::uint32_t value);
    static void putU32(QByteArray &out, std::uint32_t value);
};

} // namespace testing_support
