// SPDX-License-Identifier: MIT
// The 8-bit rows' pixels that the kernels leave, one at a time.
#include "PngRows.h"

#include "PixelKernels.h"

#include <cstddef>

namespace pictures {

// Finishes 8-bit rows where a kernel stopped: draw() passes the first undrawn pixel as `from`, and
// these loops write pixels `from` to `width` - 1. The colours are held by reference, so rgbFrom()
// reads the key at draw time.
PngRows::PngRows(int colourType, const PngColours &colours, const PngKernels &kernels)
    : colourType_(colourType), colours_(colours), kernels_(kernels)
{}

void PngRows::greyAlphaFrom(const std::uint8_t *src, QRgb *dst, int from, int width)
{
    // Only src moves to the first pixel; dst stays at the row's start because x indexes it.
    src += 2 * std::size_t(from);
    // Multiplying by 0x010101 repeats the grey in all three colours: 0x80 gives 0x808080.
    for (int x = from; x < width; ++x, src += 2)
        dst[x] = pixels::premultiplied(static_cast<std::uint32_t>(src[1]) << 24 | src[0] * 0x010101u);
}

void PngRows::rgbFrom(const std::uint8_t *src, QRgb *dst, int from, int width) const
{
    src += 3 * std::size_t(from);
    for (int x = from; x < width; ++x, src += 3) {
        const bool clear = colours_.transparentKey && src[0] == colours_.key[0] && src[1] == colours_.key[1] &&
                           src[2] == colours_.key[2];
        dst[x] = clear ? 0 : qRgb(src[0], src[1], src[2]);
    }
}

void PngRows::rgbaFrom(const std::uint8_t *src, QRgb *dst, int from, int width)
{
    src += 4 * std::size_t(from);
    for (int x = from; x < width; ++x, src += 4)
        dst[x] = pixels::premultiplied(qRgba(src[0], src[1], src[2], src[3]));
}

} // namespace pictures
