// SPDX-License-Identifier: MIT
// Where an image's rows lie in its inflated data: the whole image at once, or the seven passes
// of Adam7, each a small image of its own, one after the other.
#pragma once

#include "PngDecoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

class PngPasses {
public:
    struct Pass {
        std::uint32_t x0 = 0, y0 = 0, dx = 1, dy = 1; // its first pixel, and the steps between its pixels
        std::uint32_t width = 0, height = 0;
    };

    // The passes of an image that PngDecoder::reads(); an empty pass is left out, since it has
    // no bytes at all, not even filter bytes.
    explicit PngPasses(const PngDecoder::Header &header);

    std::vector<Pass>::const_iterator begin() const noexcept { return passes_.begin(); }
    std::vector<Pass>::const_iterator end() const noexcept { return passes_.end(); }

    // The bytes of one of a pass's rows, its filter byte not counted.
    std::size_t rowBytes(const Pass &pass) const noexcept { return packedRowBytes(pass.width, bitsPerPixel_); }
    static std::size_t packedRowBytes(std::uint32_t width, int bitsPerPixel) noexcept
    {
        return (std::size_t{width} * static_cast<std::size_t>(bitsPerPixel) + 7) / 8;
    }

    // The size the image data inflates to, filter bytes included.
    std::size_t inflatedSize() const noexcept;

private:
    std::vector<Pass> passes_;
    int bitsPerPixel_;
};

} // namespace pictures
