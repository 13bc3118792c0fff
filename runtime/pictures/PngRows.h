// SPDX-License-Identifier: MIT
// Unfiltered rows of 8 bits a sample, of any colour type, to premultiplied pixels: the common
// kinds, drawn straight into the image while the row is still in the cache.
#pragma once

#include "PngColours.h"
#include "PngFormat.h"
#include "PngKernels.h"

#include <QRgb>

#include <cstdint>

namespace pictures {

class PngRows {
public:
    // `colours` must outlive this object.
    PngRows(int colourType, const PngColours &colours, const PngKernels &kernels = PngKernels::chosen());

    // The `width` pixels of the row at `src`: the kernels' loop over whole groups of pixels where
    // it has one, then the rest one pixel at a time. Here, so that the rows' loops call no more
    // than that loop per row.
    void draw(const std::uint8_t *src, QRgb *dst, int width) const
    {
        int x = 0;
        switch (colourType_) {
        case png::kGrey:
        case png::kPalette:
            // Opaque grey (no tRNS) needs no lookup.
            if (colourType_ == png::kGrey && !colours_.haveTransparency && kernels_.greyRow)
                x = kernels_.greyRow(src, dst, width);
            if (kernels_.indexedRow)
                x = kernels_.indexedRow(src, dst, x, width, colours_.table.data());
            for (; x < width; ++x)
                dst[x] = colours_.table[src[x]];
            return;
        case png::kGreyAlpha:
            if (kernels_.greyAlphaRow)
                x = kernels_.greyAlphaRow(src, dst, width);
            if (x < width)
                greyAlphaFrom(src, dst, x, width);
            return;
        case png::kRgb:
            if (!colours_.transparentKey && kernels_.rgbRow)
                x = kernels_.rgbRow(src, dst, width);
            if (x < width)
                rgbFrom(src, dst, x, width);
            return;
        default:
            if (kernels_.rgbaRow)
                x = kernels_.rgbaRow(src, dst, width);
            if (x < width)
                rgbaFrom(src, dst, x, width);
            return;
        }
    }

private:
    // One pixel at a time, from pixel `from` on.
    static void greyAlphaFrom(const std::uint8_t *src, QRgb *dst, int from, int width);
    void rgbFrom(const std::uint8_t *src, QRgb *dst, int from, int width) const;
    static void rgbaFrom(const std::uint8_t *src, QRgb *dst, int from, int width);

    int colourType_;
    const PngColours &colours_;
    const PngKernels &kernels_;
};

} // namespace pictures
