// SPDX-License-Identifier: MIT
// Runs, literal runs, moves and ends of line, as Windows reads them.
#include "BitmapRle.h"

#include <algorithm>
#include <cstddef>

namespace pictures {

// Reads the data in pairs of a count and a value, with x and y as the writing position. A non-zero
// count is a run; after a zero count the value is a command: end of line, end of bitmap, a move,
// or a literal run of 3 to 255 pixels.
std::vector<std::uint8_t> BitmapRle::expand(std::span<const std::uint8_t> data, int width, int height, bool four)
{
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> indices(w * h, 0);
    std::size_t pos = 0, x = 0, y = 0;
    auto put = [&](std::uint8_t index) {
        if (x < w && y < h)
            indices[y * w + x] = index;
        ++x;
    };
    while (pos + 2 <= data.size() && y < h) {
        const std::uint8_t count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count) {
            const std::size_t n = std::min<std::size_t>(count, x < w ? w - x : 0);
            for (std::size_t i = 0; i < n; ++i)
                put(four ? static_cast<std::uint8_t>(i % 2 ? value & 0x0F : value >> 4) : value);
            // A run past the right edge is dropped, not wrapped: at x = 6 of 8, a run of 5 stores
            // two pixels and leaves x at 11, so nothing more is stored until the line ends.
            x += count - n;
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // move right and up
            if (pos + 2 > data.size())
                break;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else { // `value` literal pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            if (pos + bytes > data.size())
                break;
            for (std::size_t i = 0; i < value; ++i) {
                const std::uint8_t byte = data[pos + (four ? i / 2 : i)];
                put(four ? static_cast<std::uint8_t>(i % 2 ? byte & 0x0F : byte >> 4) : byte);
            }
            // Five RLE4 pixels take 3 bytes and pos moves on by 4. If the padding byte is missing
            // at the end, the loop condition stops the reading.
            pos += (bytes + 1) & ~std::size_t{1};
        }
    }
    return indices;
}

} // namespace pictures
