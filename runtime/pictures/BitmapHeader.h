// SPDX-License-Identifier: MIT
// The header of an icon's or cursor's bitmap entry, read without decoding anything: its size,
// depth and compression, where its palette, colour rows and mask lie. The bitmap header is
// trusted over the directory (whose sizes are often wrong), and a header asking for a size or
// kind Windows does not draw in an icon is refused before anything is allocated.
#pragma once

#include "ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pictures {

class BitmapHeader {
public:
    static constexpr std::uint32_t kRgb = 0;
    static constexpr std::uint32_t kRle8 = 1;
    static constexpr std::uint32_t kRle4 = 2;
    static constexpr std::uint32_t kBitfields = 3;
    static constexpr std::uint32_t kAlphaBitfields = 6;

    // The header at the start of `entry`, the entry's bytes from its offset to where its data
    // may end; nothing when it is damaged, cut short or names a bitmap that cannot be drawn.
    static std::optional<BitmapHeader> read(const ByteReader &entry);

    int width = 0;
    int height = 0;
    int bpp = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t masks[4] = {};    // red, green, blue, alpha: bit fields only
    std::size_t paletteOffset = 0;  // from the start of the entry
    std::size_t paletteColours = 0; // entries stored there
    std::size_t paletteEntry = 4;   // bytes of one of them
    std::size_t pixelOffset = 0;    // where the colour rows (or the run-length data) begin
    std::size_t stride = 0;         // bytes of one colour row, padded to 32 bits
    std::size_t colourBytes = 0;    // the colour rows, or the run-length data as far as read
    std::size_t maskOffset = 0;     // where the AND mask begins

    bool runLengths() const noexcept { return compression == kRle8 || compression == kRle4; }
    std::size_t maskStride() const noexcept { return rowBytes(width, 1); }
    // The pixels it names and the bytes of entry data its decoder may read: what decoding it
    // will cost, known before it is decoded.
    std::int64_t pixels() const noexcept { return std::int64_t{width} * height; }
    std::int64_t bytes() const noexcept
    {
        return static_cast<std::int64_t>(pixelOffset + colourBytes + maskStride() * static_cast<std::size_t>(height));
    }

    static std::size_t rowBytes(std::int64_t width, int bpp)
    {
        return static_cast<std::size_t>((width * bpp + 31) / 32 * 4);
    }
};

} // namespace pictures
