// SPDX-License-Identifier: MIT
// The pixel loops of bitmap entries that every CPU runs, SSE2 where the compiler has it.
#include "BitmapRows.h"

#include "BitmapMask.h"
#include "BitmapRle.h"

#include <bit>
#include <vector>

namespace pictures {

namespace {

using namespace pixels;

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        // A zero mask leaves max at 0, which marks the channel as absent; 0x7C00 gives shift 10
        // and max 31.
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        if (!max)
            return 0;
        // In 64 bits, because the value of a wide mask times 255 would overflow 32. Adding max / 2
        // rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132. v cannot exceed max, so the
        // result stays within 255.
        const std::uint64_t v = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

} // namespace

// Palette images of 1, 2 and 4 bpp, a whole byte of pixels at a time.
template <int Bpp> void BitmapRows::packed(const std::uint8_t *pixels, const QRgb *palette) const
{
    constexpr int perByte = 8 / Bpp;
    constexpr unsigned valueMask = (1u << Bpp) - 1;
    // The sizes in locals: a pixel stored could otherwise be the header's own fields.
    const int whole = b_.width / perByte, rest = b_.width % perByte, height = b_.height;
    const std::size_t stride = b_.stride;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * stride;
        QRgb *dst = (*this)[y];
        for (int i = 0; i < whole; ++i, dst += perByte) {
            const unsigned byte = src[i];
            // The leftmost pixel sits in the highest bits: at 2 bpp the shifts are 6, 4, 2, 0.
            for (int k = 0; k < perByte; ++k)
                dst[k] = palette[(byte >> (8 - Bpp * (k + 1))) & valueMask];
        }
        // Read only when pixels are left over (width 10 at 1 bpp: one whole byte, then 2 bits). At
        // width 32 there are none, and src[4] would already lie past the 4-byte row.
        const unsigned byte = rest ? src[whole] : 0;
        for (int k = 0; k < rest; ++k)
            dst[k] = palette[(byte >> (8 - Bpp * (k + 1))) & valueMask];
    }
}

// Depths below 8 go to packed; what remains is 8 bpp, one index a byte. Indices are not checked,
// so the palette needs all 256 entries, as the decoder's paletteOf gives it.
void BitmapRows::indexed(const std::uint8_t *pixels, const QRgb *palette) const
{
    switch (b_.bpp) {
    case 1:
        return packed<1>(pixels, palette);
    case 2:
        return packed<2>(pixels, palette);
    case 4:
        return packed<4>(pixels, palette);
    default:
        break;
    }
    const int width = b_.width, height = b_.height;
    const std::size_t stride = b_.stride;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * stride;
        QRgb *dst = (*this)[y];
        for (int x = 0; x < width; ++x)
            dst[x] = palette[src[x]];
    }
}

// The expanded indices take one byte a pixel with no row padding, so rows lie `width` apart, not
// `stride`.
void BitmapRows::runLengths(std::span<const std::uint8_t> data, const QRgb *palette) const
{
    const int width = b_.width, height = b_.height;
    const std::vector<std::uint8_t> indices =
        BitmapRle::expand(data, width, height, b_.compression == BitmapHeader::kRle4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t *src = indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        QRgb *dst = (*this)[y];
        for (int x = 0; x < width; ++x)
            dst[x] = palette[src[x]];
    }
}

// Each row is cut right after it is written: cutRow only ANDs the pixels already there, so cutting
// first would be overwritten. A null mask skips the cutting.
void BitmapRows::rgb(std::span<const std::uint8_t> colour, const std::uint8_t *mask) const
{
#if defined(ORVANTO_CPU_DISPATCH)
    if (haveAvx2())
        return rgbAvx2(colour, mask);
#endif
    for (int y = 0; y < b_.height; ++y) {
        QRgb *dst = (*this)[y];
        row24(colour.data() + static_cast<std::size_t>(y) * b_.stride, dst, 0, b_.width);
        if (mask)
            BitmapMask::cutRow(mask + static_cast<std::size_t>(y) * b_.maskStride(), dst, 0, b_.width);
    }
}

// Every 32 bpp pixel premultiplied, four at a time where SSE2 is there; returns them all ORed.
std::uint32_t BitmapRows::bgraBaseline(const std::uint8_t *pixels) const
{
    std::uint32_t seen = 0;
    for (int y = 0; y < b_.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b_.stride;
        QRgb *dst = (*this)[y];
        int x = 0;
#if defined(__SSE2__)
        const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        __m128i any = _mm_setzero_si128();
        for (; x + 4 <= b_.width; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 4 * std::size_t(x)));
            any = _mm_or_si128(any, _mm_and_si128(v, alphaBits));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), premultiplied4(v));
        }
        // The compare gives 0xFFFF only when all four lanes are zero, that is, no alpha in this
        // row's blocks of four. Their colour bits never reach `seen`, so only its top byte tells
        // anything.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF)
            seen |= 0xFF000000u;
#endif
        // The last width % 4 pixels, or the whole row without SSE2.
        row32(src, dst, x, b_.width, seen);
    }
    return seen;
}

// Premultiplies first and looks at the alpha afterwards, so an image that has alpha needs a single
// pass. The result tells the decoder whether to leave the mask alone (true) or cut with it.
bool BitmapRows::bgra(const std::uint8_t *pixels) const
{
    std::uint32_t seen = 0;
#if defined(ORVANTO_CPU_DISPATCH)
    if (haveAvx2())
        seen = bgraAvx2(pixels);
    else
#endif
        seen = bgraBaseline(pixels);
    if (seen >> 24)
        return true;
    // Premultiplying by alpha 0 has wiped the colours from the image, so they are read again from
    // the source: 0x00102030 becomes 0xFF102030.
    for (int y = 0; y < b_.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b_.stride;
        QRgb *dst = (*this)[y];
        for (int x = 0; x < b_.width; ++x)
            dst[x] = load32(src + 4 * std::size_t(x)) | 0xFF000000u;
    }
    return false;
}

// Pixels whose channels lie where the masks say, 16 or 32 bits wide. Returns whether any pixel has
// alpha; if none has, all are made opaque and the decoder cuts them by the mask.
bool BitmapRows::bitFields(const std::uint8_t *pixels) const
{
    std::uint32_t masks[4] = {b_.masks[0], b_.masks[1], b_.masks[2], b_.masks[3]};
    if (b_.compression == BitmapHeader::kRgb) { // only 16 bpp comes here
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
        masks[3] = 0;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    const bool wide = b_.bpp == 32;
    // Puts the pixel together byte by byte, lowest first, so neither the alignment of the data nor
    // the byte order of the CPU matters.
    auto pixelAt = [&](const std::uint8_t *src, int x) -> std::uint32_t {
        if (wide) {
            const std::uint8_t *p = src + std::size_t(x) * 4;
            return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        }
        const std::uint8_t *p = src + std::size_t(x) * 2;
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
    };
    bool anyAlpha = false;
    // A pass of its own, ended by the first alpha found: one such pixel anywhere decides how every
    // pixel is drawn, the earlier ones included.
    if (masks[3]) {
        for (int y = 0; y < b_.height && !anyAlpha; ++y) {
            const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b_.stride;
            for (int x = 0; x < b_.width && !anyAlpha; ++x)
                anyAlpha = (pixelAt(src, x) & masks[3]) != 0;
        }
    }
    for (int y = 0; y < b_.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b_.stride;
        QRgb *dst = (*this)[y];
        for (int x = 0; x < b_.width; ++x) {
            const std::uint32_t p = pixelAt(src, x);
            const int a = anyAlpha ? static_cast<int>(alpha(p)) : 255;
            dst[x] =
                qPremultiply(qRgba(static_cast<int>(red(p)), static_cast<int>(green(p)), static_cast<int>(blue(p)), a));
        }
    }
    return anyAlpha;
}

// For images already drawn, since it only clears pixels. Mask rows have their own stride, one bit
// a pixel padded to 32 bits: at width 48 a row takes 8 bytes, of which 6 are used.
void BitmapRows::cut(const std::uint8_t *mask) const
{
    for (int y = 0; y < b_.height; ++y)
        BitmapMask::cutRow(mask + static_cast<std::size_t>(y) * b_.maskStride(), (*this)[y], 0, b_.width);
}

} // namespace pictures
