// SPDX-License-Identifier: MIT
// Unfiltering: each row of the inflated data in place over the row above it, as its filter byte
// says, the wide loops from the CPU's kernels where it has them.
#pragma once

#include "PngKernels.h"
#include "PngPasses.h"

#include <cstddef>
#include <cstdint>

namespace pictures {

class PngFilters {
public:
    // The filters of an image of `bitsPerPixel` bits a pixel. They step a pixel at a time, or a
    // byte at a time below 8 bits.
    explicit PngFilters(int bitsPerPixel, const PngKernels &kernels = PngKernels::chosen());

    // Whether every row's filter byte names a filter. Checked before any row is unfiltered: a
    // picture refused for its last row costs no more than its inflating.
    static bool known(const PngPasses &passes, const std::uint8_t *raw);

    // Unfilters the row whose `rowBytes` bytes begin at `row`, its filter byte just before it,
    // over `above`, the finished row over it (zeros above a pass's first row). Where the kernels
    // can, a run of Paeth rows from it is unfiltered side by side: `left` rows of the pass begin
    // there, `stride` bytes apart. Returns how many rows are done.
    std::size_t unfilterNext(std::uint8_t *row, std::size_t stride, std::size_t left, const std::uint8_t *above,
                             std::size_t rowBytes) const
    {
        // Here, so that the rows' loop calls nothing more per row than the one filter it needs.
        if (paethRuns_ && left >= 2 && row[-1] == 4 && row[stride - 1] == 4)
            return unfilterPaethRun(row, stride, left, above, rowBytes / bpp_);
        unfilter(row[-1], row, above, rowBytes);
        return 1;
    }

private:
    std::size_t unfilterPaethRun(std::uint8_t *first, std::size_t stride, std::size_t left, const std::uint8_t *above,
                                 std::size_t pixels) const;
    void unfilter(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n) const;
    void unfilterBytes(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n) const;

    std::size_t bpp_; // the filters' step, in bytes
    const PngKernels &kernels_;
    bool paethRuns_; // whether the kernels take runs of Paeth rows of these pixels
};

} // namespace pictures
