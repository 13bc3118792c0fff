// SPDX-License-Identifier: MIT
// The PNG decoder's AVX2 loops: Paeth unfiltering, one row or four side by side, and rows of 8
// and 16 bits a sample drawn eight pixels at a time. Each function is compiled for AVX2 by its
// own target attribute, so that nothing else in the program is, and is reached only through the
// table, where the CPU has AVX2.
#include "PngKernels.h"

#include "PixelKernels.h"

#if defined(ORVANTO_CPU_DISPATCH)

#include <algorithm>

namespace pictures {

namespace {

using namespace pixels;

// ---- Paeth unfiltering. Paeth is the slow filter: each pixel waits for the one before it.

// One step of that chain for the 16-bit words of a, b, c, with the filtered bytes `d` added;
// the absolute value and blend instructions of the CPUs that have AVX2 make it about half as
// long as in SSE2.
__attribute__((target("avx2"))) inline __m128i paethStep(__m128i a, __m128i b, __m128i c, __m128i d)
{
    const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    const __m128i pa = _mm_abs_epi16(bc), pb = _mm_abs_epi16(ac), pc = _mm_abs_epi16(_mm_add_epi16(ac, bc));
    const __m128i bOrC = _mm_blendv_epi8(b, c, _mm_cmpgt_epi16(pb, pc));
    const __m128i nearest = _mm_blendv_epi8(a, bOrC, _mm_cmpgt_epi16(pa, _mm_min_epi16(pb, pc)));
    return _mm_and_si128(_mm_add_epi16(d, nearest), _mm_set1_epi16(0xFF));
}

template <std::size_t Bpp>
__attribute__((target("avx2"))) void paethRow(std::uint8_t *row, const std::uint8_t *prev, std::size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, c = zero;
    for (std::size_t i = 0; i < n; i += Bpp) {
        const __m128i b = _mm_unpacklo_epi8(loadPixel<Bpp>(prev + i), zero);
        a = paethStep(a, b, c, _mm_unpacklo_epi8(loadPixel<Bpp>(row + i), zero));
        storePixel<Bpp>(row + i, _mm_packus_epi16(a, a));
        c = b;
    }
}

__attribute__((target("avx2"))) void paeth(std::uint8_t *row, const std::uint8_t *prev, std::size_t n, std::size_t bpp)
{
    switch (bpp) {
    case 3:
        return paethRow<3>(row, prev, n);
    case 4:
        return paethRow<4>(row, prev, n);
    case 6:
        return paethRow<6>(row, prev, n);
    default:
        return paethRow<8>(row, prev, n);
    }
}

// The same step for four pixels in the four quarters of a 256-bit register.
__attribute__((target("avx2"))) inline __m256i paethStep4(__m256i a, __m256i b, __m256i c, __m256i d)
{
    const __m256i bc = _mm256_sub_epi16(b, c), ac = _mm256_sub_epi16(a, c);
    const __m256i pa = _mm256_abs_epi16(bc), pb = _mm256_abs_epi16(ac);
    const __m256i pc = _mm256_abs_epi16(_mm256_add_epi16(ac, bc));
    const __m256i bOrC = _mm256_blendv_epi8(b, c, _mm256_cmpgt_epi16(pb, pc));
    const __m256i nearest = _mm256_blendv_epi8(a, bOrC, _mm256_cmpgt_epi16(pa, _mm256_min_epi16(pb, pc)));
    return _mm256_and_si256(_mm256_add_epi16(d, nearest), _mm256_set1_epi16(0xFF));
}

// Up to four Paeth rows at once, each one pixel behind the row above it: the pixels above and
// above-left of a pixel are finished a step before it, so the four chains run side by side.
// Pixels of up to four bytes take a quarter of one register each, one row to a quarter.
struct PaethQuarters {
    __m256i a = {}, c = {}; // each row's pixels to the left and above-left

    template <std::size_t Bpp>
    __attribute__((target("avx2"))) void step(const std::uint8_t *const *in, std::uint8_t *const *out, __m128i up)
    {
        __m128i filtered = loadPixel<Bpp>(in[0]);
        filtered = _mm_unpacklo_epi32(filtered, loadPixel<Bpp>(in[1]));
        filtered = _mm_unpacklo_epi64(filtered, _mm_unpacklo_epi32(loadPixel<Bpp>(in[2]), loadPixel<Bpp>(in[3])));
        // Above each quarter's pixel: the quarter before it, one step back; above the first
        // row's, `up`.
        const __m256i b =
            _mm256_blend_epi32(_mm256_permute4x64_epi64(a, _MM_SHUFFLE(2, 1, 0, 0)), _mm256_cvtepu8_epi16(up), 0x03);
        a = paethStep4(a, b, c, _mm256_cvtepu8_epi16(filtered));
        const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
        storePixel<Bpp>(out[0], bytes);
        storePixel<Bpp>(out[1], _mm_srli_si128(bytes, 4));
        storePixel<Bpp>(out[2], _mm_srli_si128(bytes, 8));
        storePixel<Bpp>(out[3], _mm_srli_si128(bytes, 12));
        c = b;
    }
};

// Pixels of six or eight bytes take half a register: rows 0 and 1 in one, rows 2 and 3 in
// another, two chains of two side by side.
struct PaethHalves {
    __m256i a0 = {}, c0 = {}, a1 = {}, c1 = {};

    template <std::size_t Bpp>
    __attribute__((target("avx2"))) void step(const std::uint8_t *const *in, std::uint8_t *const *out, __m128i up)
    {
        // Above row 0: `up`; above rows 1, 2 and 3: the pixel the row over it finished last step.
        const __m256i b0 =
            _mm256_blend_epi32(_mm256_permute4x64_epi64(a0, _MM_SHUFFLE(1, 0, 1, 0)), _mm256_cvtepu8_epi16(up), 0x0F);
        const __m256i b1 = _mm256_permute2x128_si256(a0, a1, 0x21);
        a0 = paethStep4(a0, b0, c0,
                        _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(loadPixel<Bpp>(in[0]), loadPixel<Bpp>(in[1]))));
        a1 = paethStep4(a1, b1, c1,
                        _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(loadPixel<Bpp>(in[2]), loadPixel<Bpp>(in[3]))));
        const __m128i first = _mm_packus_epi16(_mm256_castsi256_si128(a0), _mm256_extracti128_si256(a0, 1));
        const __m128i second = _mm_packus_epi16(_mm256_castsi256_si128(a1), _mm256_extracti128_si256(a1, 1));
        storePixel<Bpp>(out[0], first);
        storePixel<Bpp>(out[1], _mm_srli_si128(first, 8));
        storePixel<Bpp>(out[2], second);
        storePixel<Bpp>(out[3], _mm_srli_si128(second, 8));
        c0 = b0;
        c1 = b1;
    }
};

// Runs `count` (up to four) Paeth rows through `Chains`, one step a pixel. While a row has not
// begun or has ended, it reads zeros (the left and above-left neighbours of its first pixel)
// and writes to `unused`; in between, most of the steps on a wide image, every row is inside
// and nothing needs choosing.
template <std::size_t Bpp, typename Chains>
__attribute__((target("avx2"))) void paethRowsOf(std::uint8_t *const *rows, std::size_t count,
                                                 const std::uint8_t *above, std::size_t pixels)
{
    alignas(16) static constexpr std::uint8_t zeros[8] = {};
    std::uint8_t unused[8];
    Chains chains;
    auto edgeStep = [&](std::size_t t) {
        const std::uint8_t *in[4];
        std::uint8_t *out[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const bool inside = k < count && t >= k && t - k < pixels;
            in[k] = inside ? rows[k] + (t - k) * Bpp : zeros;
            out[k] = inside ? rows[k] + (t - k) * Bpp : unused;
        }
        chains.template step<Bpp>(in, out, t < pixels ? loadPixel<Bpp>(above + t * Bpp) : _mm_setzero_si128());
    };
    std::size_t t = 0;
    for (; t < std::min(count - 1, pixels); ++t)
        edgeStep(t);
    if (t == count - 1) {
        const std::uint8_t *in[4];
        std::uint8_t *out[4];
        std::size_t step[4];
        for (std::size_t k = 0; k < 4; ++k) {
            const bool row = k < count;
            in[k] = row ? rows[k] + (t - k) * Bpp : zeros;
            out[k] = row ? rows[k] + (t - k) * Bpp : unused;
            step[k] = row ? Bpp : 0;
        }
        for (; t < pixels; ++t) {
            chains.template step<Bpp>(in, out, loadPixel<Bpp>(above + t * Bpp));
            for (std::size_t k = 0; k < 4; ++k)
                in[k] += step[k], out[k] += step[k];
        }
    }
    for (; t + 1 < pixels + count; ++t)
        edgeStep(t);
}

__attribute__((target("avx2"))) void paethRows(std::uint8_t *const *rows, std::size_t count, const std::uint8_t *above,
                                               std::size_t pixels, std::size_t bpp)
{
    static_assert(PngKernels::kPaethRows == 4, "four rows, one to each chain");
    switch (bpp) {
    case 2:
        return paethRowsOf<2, PaethQuarters>(rows, count, above, pixels);
    case 3:
        return paethRowsOf<3, PaethQuarters>(rows, count, above, pixels);
    case 4:
        return paethRowsOf<4, PaethQuarters>(rows, count, above, pixels);
    case 6:
        return paethRowsOf<6, PaethHalves>(rows, count, above, pixels);
    default:
        return paethRowsOf<8, PaethHalves>(rows, count, above, pixels);
    }
}

// ---- Rows of 8 bits a sample, eight pixels at a time, each pixel's bytes put in order by one
// byte shuffle.

__attribute__((target("avx2"))) int greyAlphaRow(const std::uint8_t *src, QRgb *dst, int width)
{
    const __m256i order = _mm256_setr_epi8(0, 0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6, 7, //
                                           8, 8, 8, 9, 10, 10, 10, 11, 12, 12, 12, 13, 14, 14, 14, 15);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 2 * std::size_t(x)));
        const __m256i v = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(pairs), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), premultiplied8(v));
    }
    return x;
}

__attribute__((target("avx2"))) int rgbaRow(const std::uint8_t *src, QRgb *dst, int width)
{
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, //
                                           2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i v =
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + 4 * std::size_t(x))), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), premultiplied8(v));
    }
    return x;
}

// Eight pixels from two overlapping 16-byte loads; the second ends four bytes past the
// eighth pixel, which the buffer's tail room allows on the last row.
__attribute__((target("avx2"))) int rgbRow(const std::uint8_t *src, QRgb *dst, int width)
{
    const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1, //
                                           2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const std::uint8_t *p = src + 3 * std::size_t(x);
        const __m256i rgb =
            _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 12)), 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x),
                            _mm256_or_si256(_mm256_shuffle_epi8(rgb, order), opaque));
    }
    return x;
}

// ---- Rows of 16 bits a sample: SSE2's steps for sixteen samples. An unsigned maximum tells the
// carry, and one byte shuffle both puts a sample's bytes in order and spreads the alpha.

__attribute__((target("avx2"))) __m256i narrowedParts16(__m256i high, __m256i low)
{
    const __m256i d = _mm256_sub_epi16(low, high);
    return _mm256_add_epi16(_mm256_sub_epi16(high, _mm256_cmpgt_epi16(d, _mm256_set1_epi16(128))),
                            _mm256_cmpgt_epi16(_mm256_set1_epi16(-128), d));
}

__attribute__((target("avx2"))) __m256i productsNarrowed16(__m256i high, __m256i low)
{
    const __m256i bias = _mm256_set1_epi16(static_cast<short>(0x8000));
    const __m256i sHigh =
        _mm256_sub_epi16(high, _mm256_cmpgt_epi16(_mm256_xor_si256(low, bias), _mm256_setzero_si256()));
    const __m256i sLow = _mm256_add_epi16(low, _mm256_set1_epi16(32767));
    const __m256i notLow = _mm256_xor_si256(sLow, _mm256_set1_epi16(-1));
    const __m256i carry = _mm256_cmpeq_epi16(_mm256_max_epu16(sHigh, notLow), sHigh);
    const __m256i q = _mm256_sub_epi16(sHigh, carry);
    return narrowedParts16(_mm256_srli_epi16(q, 8), _mm256_and_si256(q, _mm256_set1_epi16(0xFF)));
}

// `spread` puts each pixel's alpha, its bytes in order, in all of the pixel's lanes.
__attribute__((target("avx2"))) __m256i premultipliedNarrowed16(__m256i stored, __m256i alphaLanes, __m256i spread)
{
    const __m256i order = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, //
                                           1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    const __m256i alpha = _mm256_and_si256(stored, alphaLanes), zero = _mm256_setzero_si256();
    const __m256i narrowed =
        narrowedParts16(_mm256_and_si256(stored, _mm256_set1_epi16(0xFF)), _mm256_srli_epi16(stored, 8));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(alpha, alphaLanes)) == -1)
        return narrowed;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(alpha, zero)) == -1)
        return zero;
    const __m256i c = _mm256_shuffle_epi8(stored, order), a = _mm256_shuffle_epi8(stored, spread);
    const __m256i colours = productsNarrowed16(_mm256_mulhi_epu16(c, a), _mm256_mullo_epi16(c, a));
    return _mm256_blendv_epi8(colours, narrowed, alphaLanes);
}

__attribute__((target("avx2"))) std::uint32_t greyAlpha16Row(const std::uint8_t *src, QRgb *dst, std::uint32_t width)
{
    const __m256i alphaLanes = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
    const __m256i spread = _mm256_setr_epi8(3, 2, 3, 2, 7, 6, 7, 6, 11, 10, 11, 10, 15, 14, 15, 14, //
                                            3, 2, 3, 2, 7, 6, 7, 6, 11, 10, 11, 10, 15, 14, 15, 14);
    const __m256i order = _mm256_setr_epi8(0, 0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6, 7, //
                                           8, 8, 8, 9, 10, 10, 10, 11, 12, 12, 12, 13, 14, 14, 14, 15);
    std::uint32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i stored = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + 4 * std::size_t{x}));
        const __m256i pairs = premultipliedNarrowed16(stored, alphaLanes, spread);
        // Eight G, A byte pairs: the packed quarters 0 and 2, in both halves.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(pairs, pairs), _MM_SHUFFLE(2, 0, 2, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), _mm256_shuffle_epi8(packed, order));
    }
    return x;
}

__attribute__((target("avx2"))) std::uint32_t rgba16Row(const std::uint8_t *src, QRgb *dst, std::uint32_t width)
{
    const __m256i alphaLanes = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000u));
    const __m256i spread = _mm256_setr_epi8(7, 6, 7, 6, 7, 6, 7, 6, 15, 14, 15, 14, 15, 14, 15, 14, //
                                            7, 6, 7, 6, 7, 6, 7, 6, 15, 14, 15, 14, 15, 14, 15, 14);
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, //
                                           2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    std::uint32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const auto *p = reinterpret_cast<const __m256i *>(src + 8 * std::size_t{x});
        const __m256i first = premultipliedNarrowed16(_mm256_loadu_si256(p), alphaLanes, spread);
        const __m256i second = premultipliedNarrowed16(_mm256_loadu_si256(p + 1), alphaLanes, spread);
        // Packing works within halves: pixels 0-1, 4-5, 2-3, 6-7, put back in order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), _MM_SHUFFLE(3, 1, 2, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), _mm256_shuffle_epi8(packed, order));
    }
    return x;
}

// The table, filled out here, where the entries' names do not hide the loops'.
PngKernels table()
{
    PngKernels k = PngKernels::sse2();
    k.paeth = paeth;
    k.paethRows = paethRows;
    k.greyAlphaRow = greyAlphaRow;
    k.rgbRow = rgbRow;
    k.rgbaRow = rgbaRow;
    k.greyAlpha16Row = greyAlpha16Row;
    k.rgba16Row = rgba16Row;
    return k;
}

} // namespace

PngKernels PngKernels::avx2()
{
    return table();
}

} // namespace pictures

#endif
