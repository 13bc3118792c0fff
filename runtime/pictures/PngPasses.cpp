// SPDX-License-Identifier: MIT
// Adam7's seven passes, or the one of an image that is not interlaced.
#include "PngPasses.h"

namespace pictures {

PngPasses::PngPasses(const PngDecoder::Header &header) : bitsPerPixel_(PngDecoder::bitsPerPixel(header))
{
    if (header.interlace == 0) {
        passes_ = {Pass{0, 0, 1, 1, header.width, header.height}};
        return;
    }
    // Each pass's first column and row, then its column and row steps.
    static constexpr std::uint32_t adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto &p : adam7) {
        const std::uint32_t w = header.width > p[0] ? (header.width - p[0] + p[2] - 1) / p[2] : 0;
        const std::uint32_t rows = header.height > p[1] ? (header.height - p[1] + p[3] - 1) / p[3] : 0;
        if (w && rows)
            passes_.push_back(Pass{p[0], p[1], p[2], p[3], w, rows});
    }
}

std::size_t PngPasses::inflatedSize() const noexcept
{
    std::size_t total = 0;
    for (const Pass &pass : passes_)
        total += (rowBytes(pass) + 1) * pass.height;
    return total;
}

} // namespace pictures
