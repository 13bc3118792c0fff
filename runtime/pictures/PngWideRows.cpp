// SPDX-License-Identifier: MIT
// 16-bit rows: the kernels' loops for whole groups of pixels, then the rest one pixel at a time.
#include "PngWideRows.h"

#include "PngFormat.h"

#include <cstddef>

namespace pictures {

namespace {

using namespace png;

// 16-bit samples to the nearest 8-bit value, v / 257 rounded: (v * 255 + 32895) >> 16 is that
// for every v, without a division.
std::uint32_t narrow(std::uint32_t v)
{
    return (v * 255u + 32895u) >> 16;
}

// Colours with alpha are premultiplied before they are narrowed, as Qt's reader does it:
// c * a / 65535 rounded, then narrowed; the alpha is narrowed. A tRNS colour is compared at 16
// bits. One pixel at a time, from pixel `from` on.
void row16Plain(int colourType, const PngColours &colours, const std::uint8_t *src, QRgb *dst, std::uint32_t from,
                std::uint32_t width)
{
    auto times = [](std::uint32_t c, std::uint32_t a) {
        const std::uint64_t t = std::uint64_t{c} * a;
        return narrow(static_cast<std::uint32_t>((2 * t + 65535) / 131070));
    };
    const bool keyed = colours.haveTransparency;
    const std::size_t step = 2 * static_cast<std::size_t>(channelsOf(colourType));
    src += step * from;
    switch (colourType) {
    case kGrey:
        for (std::uint32_t x = from; x < width; ++x, src += step) {
            const std::uint32_t v = be16(src);
            dst[x] = keyed && v == colours.stored[0] ? 0 : 0xFF000000u | narrow(v) * 0x010101u;
        }
        return;
    case kRgb:
        for (std::uint32_t x = from; x < width; ++x, src += step) {
            const std::uint32_t r = be16(src), g = be16(src + 2), b = be16(src + 4);
            const bool clear = keyed && r == colours.stored[0] && g == colours.stored[1] && b == colours.stored[2];
            dst[x] = clear ? 0 : qRgb(int(narrow(r)), int(narrow(g)), int(narrow(b)));
        }
        return;
    default:
        break;
    }
    const bool grey = colourType == kGreyAlpha;
    for (std::uint32_t x = from; x < width; ++x, src += step) {
        const std::uint32_t r = be16(src), g = grey ? r : be16(src + 2), b = grey ? r : be16(src + 4);
        const std::uint32_t a = be16(src + step - 2);
        if (a == 65535)
            dst[x] = qRgb(int(narrow(r)), int(narrow(g)), int(narrow(b)));
        else if (a == 0)
            dst[x] = 0;
        else
            dst[x] = qRgba(int(times(r, a)), int(times(g, a)), int(times(b, a)), int(narrow(a)));
    }
}

PngColours greyRamp()
{
    PngColours ramp;
    for (std::uint32_t g = 0; g < 256; ++g)
        ramp.table[g] = 0xFF000000u | g * 0x010101u;
    return ramp;
}

} // namespace

PngWideRows::PngWideRows(int colourType, const PngColours &colours, std::uint32_t width, const PngKernels &kernels)
    : colourType_(colourType), colours_(colours), kernels_(kernels), opaque_(greyRamp()),
      narrowedRows_(colourType, opaque_, kernels), narrowed_(std::size_t{3} * width + PngKernels::kTailRoom)
{}

void PngWideRows::draw(const std::uint8_t *src, QRgb *dst, std::uint32_t width)
{
    switch (colourType_) {
    case kGrey:
    case kRgb: {
        const std::size_t channels = static_cast<std::size_t>(channelsOf(colourType_));
        const std::size_t done =
            kernels_.narrowSamples ? kernels_.narrowSamples(src, narrowed_.data(), channels * width) / channels : 0;
        narrowedRows_.draw(narrowed_.data(), dst, static_cast<int>(done));
        row16Plain(colourType_, opaque_, src, dst, static_cast<std::uint32_t>(done), width);
        if (!colours_.haveTransparency)
            return;
        for (std::uint32_t x = 0; x < width; ++x, src += 2 * channels) {
            bool clear = be16(src) == colours_.stored[0];
            if (channels == 3)
                clear = clear && be16(src + 2) == colours_.stored[1] && be16(src + 4) == colours_.stored[2];
            if (clear)
                dst[x] = 0;
        }
        return;
    }
    case kGreyAlpha: {
        const std::uint32_t done = kernels_.greyAlpha16Row ? kernels_.greyAlpha16Row(src, dst, width) : 0;
        return row16Plain(kGreyAlpha, colours_, src, dst, done, width);
    }
    default: {
        const std::uint32_t done = kernels_.rgba16Row ? kernels_.rgba16Row(src, dst, width) : 0;
        return row16Plain(kRgba, colours_, src, dst, done, width);
    }
    }
}

} // namespace pictures
