// SPDX-License-Identifier: MIT
// Run-length coded bitmaps (RLE8 and RLE4) expanded into one palette index per pixel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace pictures {

class BitmapRle {
public:
    // The indices of a `width` x `height` image, bottom row first as the file stores them.
    // Pixels the data skips keep index 0; data that ends early leaves the rest so.
    static std::vector<std::uint8_t> expand(std::span<const std::uint8_t> data, int width, int height, bool fourBits);
};

} // namespace pictures
