// SPDX-License-Identifier: MIT
// Rows of 16 bits a sample to premultiplied pixels, as Qt's reader draws them: grey and RGB
// narrowed to a row of their 8-bit kind, which is drawn as such, the tRNS colour compared at 16
// bits; colours with alpha premultiplied before they are narrowed.
#pragma once

#include "PngColours.h"
#include "PngKernels.h"
#include "PngRows.h"

#include <QRgb>

#include <cstdint>
#include <vector>

namespace pictures {

class PngWideRows {
public:
    // For rows of up to `width` pixels; `colours` must outlive this object.
    PngWideRows(int colourType, const PngColours &colours, std::uint32_t width,
                const PngKernels &kernels = PngKernels::chosen());

    // The `width` pixels of the row at `src`.
    void draw(const std::uint8_t *src, QRgb *dst, std::uint32_t width);

private:
    int colourType_;
    const PngColours &colours_;
    const PngKernels &kernels_;
    PngColours opaque_;                  // `colours` without its tRNS, with the grey ramp
    PngRows narrowedRows_;               // draws `narrowed_` with `opaque_`
    std::vector<std::uint8_t> narrowed_; // a grey or RGB row narrowed to 8 bits
};

} // namespace pictures
