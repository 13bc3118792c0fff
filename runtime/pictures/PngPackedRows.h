// SPDX-License-Identifier: MIT
// Rows of 1, 2 or 4 bits a pixel (grey and palette images): the pixels of each possible byte
// are worked out once per image, so that a row costs a copy of a few words per byte.
#pragma once

#include "PngColours.h"

#include <QRgb>

#include <cstdint>
#include <vector>

namespace pictures {

class PngPackedRows {
public:
    PngPackedRows(int depth, const PngColours &colours);

    // The `width` pixels of the row at `src`.
    void draw(const std::uint8_t *src, QRgb *dst, std::uint32_t width) const;

private:
    template <std::uint32_t PerByte> void copyWhole(const std::uint8_t *src, QRgb *dst, std::uint32_t whole) const;

    std::uint32_t perByte_;
    std::vector<QRgb> pixels_;
};

} // namespace pictures
