// SPDX-License-Identifier: MIT
// A bitmap entry: its palette, its pixels by their kind, then its mask.
#include "BitmapDecoder.h"

#include "BitmapRows.h"

#include <algorithm>
#include <array>

namespace pictures {

namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000u;

// The palette of an image of up to 8 bpp, as many colours as its indices reach. Indices past a
// short palette draw black, as Windows draws them.
std::array<QRgb, 256> paletteOf(const ByteReader &in, const BitmapHeader &b)
{
    std::array<QRgb, 256> palette;
    palette.fill(kOpaqueBlack);
    const std::uint8_t *p = in.data() + b.paletteOffset;
    for (std::size_t i = 0; i < b.paletteColours; ++i, p += b.paletteEntry)
        palette[i] = qRgb(p[2], p[1], p[0]);
    return palette;
}

} // namespace

QImage BitmapDecoder::decode(const ByteReader &in, const BitmapHeader &b)
{
    QImage image(b.width, b.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;

    // A 32 bpp image with real alpha ignores its mask; every other image is cut out by it.
    // Writers that leave the mask out entirely get an opaque image.
    const auto maskBytes = in.slice(b.maskOffset, b.maskStride() * static_cast<std::size_t>(b.height));
    const std::uint8_t *mask = maskBytes ? maskBytes->data() : nullptr;
    const std::span<const std::uint8_t> colour = in.bytes().subspan(b.pixelOffset, b.colourBytes);

    const BitmapRows rows(b, image);
    bool hasAlpha = false, masked = false;
    if (b.runLengths()) {
        rows.runLengths(colour, paletteOf(in, b).data());
    } else if (b.bpp <= 8) {
        rows.indexed(colour.data(), paletteOf(in, b).data());
    } else if (b.bpp == 24) {
        rows.rgb(colour, mask); // cuts each row out as it goes
        masked = true;
    } else if (b.bpp == 32 && b.compression == BitmapHeader::kRgb) {
        hasAlpha = rows.bgra(colour.data());
    } else {
        hasAlpha = rows.bitFields(colour.data());
    }
    if (!hasAlpha && !masked && mask)
        rows.cut(mask);
    return image;
}

} // namespace pictures
