// SPDX-License-Identifier: MIT
// The AND mask of a bitmap entry: where a bit is set the pixel is transparent (Windows would
// show the screen through, or inverted where the colour is not black; an image can only show it
// through).
#pragma once

#include "PixelKernels.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pictures {

class BitmapMask {
public:
    // Cuts one row out by its mask bits, from pixel `from` (a multiple of 8) to `width`.
    static void cutRow(const std::uint8_t *bits, QRgb *row, int from, int width);

#if defined(__SSE2__)
    // For each mask byte, the eight words to AND its pixels with: zero where the bit is set.
    alignas(32) static constexpr std::array<std::uint32_t, std::size_t{256} * 8> kKeep = [] {
        std::array<std::uint32_t, std::size_t{256} * 8> table{};
        for (unsigned bits = 0; bits < 256; ++bits)
            for (unsigned k = 0; k < 8; ++k)
                table[bits * 8 + k] = (bits >> (7 - k)) & 1u ? 0u : 0xFFFFFFFFu;
        return table;
    }();
#endif
};

} // namespace pictures
