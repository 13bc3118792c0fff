// SPDX-License-Identifier: MIT
// The AVX2 loops of bitmap entries: 24 and 32 bpp images eight pixels at a time, each function
// compiled for AVX2 by its own target attribute, so that nothing else in the program is, and
// reached only where the CPU has AVX2.
#include "BitmapRows.h"

#include "BitmapMask.h"

#if defined(ORVANTO_CPU_DISPATCH)

namespace pictures {

using namespace pixels;

// Eight pixels at a time, cut out by their mask byte (when there is a mask) in the same step.
__attribute__((target("avx2"))) void BitmapRows::rgbAvx2(std::span<const std::uint8_t> colour,
                                                         const std::uint8_t *mask) const
{
    const __m256i order = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                                           0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int y = 0; y < b_.height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * b_.stride, readable = colour.size() - at;
        const std::uint8_t *src = colour.data() + at;
        const std::uint8_t *bits = mask ? mask + static_cast<std::size_t>(y) * b_.maskStride() : nullptr;
        QRgb *dst = (*this)[y];
        int x = 0;
        // Two 16-byte loads of four pixels each; the second ends four bytes past the eighth
        // pixel, so only as far as `readable` bytes from the start of this row.
        for (; x + 8 <= b_.width && 3 * std::size_t(x) + 28 <= readable; x += 8) {
            const std::uint8_t *p = src + 3 * std::size_t(x);
            const __m256i bgr =
                _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 12)), 1);
            __m256i argb = _mm256_or_si256(_mm256_shuffle_epi8(bgr, order), opaque);
            if (bits)
                argb = _mm256_and_si256(argb, _mm256_load_si256(reinterpret_cast<const __m256i *>(
                                                  BitmapMask::kKeep.data() + 8 * std::size_t(bits[x / 8]))));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), argb);
        }
        if (x < b_.width) {
            row24(src, dst, x, b_.width);
            if (bits)
                BitmapMask::cutRow(bits, dst, x, b_.width);
        }
    }
}

// Eight 32 bpp pixels at a time, premultiplied; returns every pixel ORed together.
__attribute__((target("avx2"))) std::uint32_t BitmapRows::bgraAvx2(const std::uint8_t *pixels) const
{
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    __m256i any = _mm256_setzero_si256();
    std::uint32_t seen = 0;
    for (int y = 0; y < b_.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b_.stride;
        QRgb *dst = (*this)[y];
        int x = 0;
        for (; x + 8 <= b_.width; x += 8) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + 4 * std::size_t(x)));
            any = _mm256_or_si256(any, _mm256_and_si256(v, alphaBits));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), premultiplied8(v));
        }
        if (x < b_.width)
            row32(src, dst, x, b_.width, seen);
    }
    if (!_mm256_testz_si256(any, any))
        seen |= 0xFF000000u;
    return seen;
}

} // namespace pictures

#endif
