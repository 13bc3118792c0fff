// SPDX-License-Identifier: MIT
// A table of the pixels each byte holds, copied a byte's worth at a time.
#include "PngPackedRows.h"

#include <cstddef>
#include <cstring>

namespace pictures {

PngPackedRows::PngPackedRows(int depth, const PngColours &colours) : perByte_(static_cast<std::uint32_t>(8 / depth))
{
    const unsigned mask = (1u << depth) - 1;
    pixels_.resize(std::size_t{256} * perByte_);
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned k = 0; k < perByte_; ++k)
            pixels_[byte * perByte_ + k] = colours.table[(byte >> (8 - depth * (static_cast<int>(k) + 1))) & mask];
}

template <std::uint32_t PerByte>
void PngPackedRows::copyWhole(const std::uint8_t *src, QRgb *dst, std::uint32_t whole) const
{
    for (std::uint32_t i = 0; i < whole; ++i, dst += PerByte)
        std::memcpy(dst, pixels_.data() + std::size_t{src[i]} * PerByte, PerByte * sizeof(QRgb));
}

void PngPackedRows::draw(const std::uint8_t *src, QRgb *dst, std::uint32_t width) const
{
    const std::uint32_t whole = width / perByte_, rest = width % perByte_;
    // A copy of a size known here is a few moves; of a size known at run time, a call.
    switch (perByte_) {
    case 8:
        copyWhole<8>(src, dst, whole);
        break;
    case 4:
        copyWhole<4>(src, dst, whole);
        break;
    default:
        copyWhole<2>(src, dst, whole);
        break;
    }
    dst += std::size_t{whole} * perByte_;
    if (rest)
        std::memcpy(dst, pixels_.data() + std::size_t{src[whole]} * perByte_, rest * sizeof(QRgb));
}

} // namespace pictures
