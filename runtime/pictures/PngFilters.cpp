// SPDX-License-Identifier: MIT
// The five filters one byte at a time, for the kinds the kernels have no loop for, and the
// choice of the kernels' loops for each row.
#include "PngFilters.h"

#include <algorithm>
#include <cstdlib>

namespace pictures {

namespace {

std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

void unfilterPlain(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n, std::size_t bpp)
{
    switch (filter) {
    case 1:
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        break;
    case 2:
        for (std::size_t i = 0; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < bpp; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + prev[i] / 2);
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + (row[i - bpp] + prev[i]) / 2);
        break;
    case 4:
        for (std::size_t i = 0; i < bpp; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - bpp], prev[i], prev[i - bpp]));
        break;
    default:
        break;
    }
}

} // namespace

PngFilters::PngFilters(int bitsPerPixel, const PngKernels &kernels)
    : bpp_(static_cast<std::size_t>(std::max(1, bitsPerPixel / 8))), kernels_(kernels),
      paethRuns_(bpp_ >= 2 && kernels.paethRows)
{}

bool PngFilters::known(const PngPasses &passes, const std::uint8_t *raw)
{
    for (const PngPasses::Pass &pass : passes) {
        const std::size_t stride = passes.rowBytes(pass) + 1;
        for (std::uint32_t r = 0; r < pass.height; ++r, raw += stride)
            if (*raw > 4)
                return false;
    }
    return true;
}

// The run of Paeth rows that starts at `first`, at least two, unfiltered side by side, up to
// kPaethRows rows. Returns how many rows it took.
std::size_t PngFilters::unfilterPaethRun(std::uint8_t *first, std::size_t stride, std::size_t left,
                                         const std::uint8_t *above, std::size_t pixels) const
{
    std::uint8_t *group[PngKernels::kPaethRows] = {first, first + stride};
    std::size_t count = 2;
    while (count < PngKernels::kPaethRows && count < left && first[count * stride - 1] == 4)
        group[count] = first + count * stride, ++count;
    kernels_.paethRows(group, count, above, pixels, bpp_);
    return count;
}

void PngFilters::unfilter(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n) const
{
    if (bpp_ == 1)
        return unfilterBytes(filter, row, prev, n);
    if (filter == 4 && bpp_ >= 3 && kernels_.paeth)
        return kernels_.paeth(row, prev, n, bpp_);
    if (kernels_.unfilter)
        return kernels_.unfilter(filter, row, prev, n, bpp_);
    unfilterPlain(filter, row, prev, n, bpp_);
}

// One-byte pixels (grey and palette images): the byte to the left is kept in a register, not
// read back from the row just written, which would put a store-to-load round trip into every
// step of the chain.
void PngFilters::unfilterBytes(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n) const
{
    if (filter == 2 && kernels_.up)
        return kernels_.up(row, prev, n); // Up adds bytes, whatever the pixel size
    if (filter == 2 || filter == 0 || n == 0)
        return unfilterPlain(filter, row, prev, n, 1);
    unsigned a = 0, c = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned b = prev[i];
        unsigned predicted = a;
        if (filter == 3) {
            predicted = (a + b) >> 1;
        } else if (filter == 4) {
            const int pa = std::abs(int(b) - int(c)), pb = std::abs(int(a) - int(c));
            const int pc = std::abs(int(a) + int(b) - 2 * int(c));
            predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        a = (row[i] + predicted) & 0xFFu;
        row[i] = static_cast<std::uint8_t>(a);
        c = b;
    }
}

} // namespace pictures
