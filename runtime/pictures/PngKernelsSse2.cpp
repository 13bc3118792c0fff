// SPDX-License-Identifier: MIT
// The PNG decoder's SSE2 loops, which every x86-64 CPU runs: unfiltering a pixel of two to eight
// bytes at a time, and rows of 8 and 16 bits a sample drawn four to sixteen pixels at a time.
#include "PngKernels.h"

#include "PixelKernels.h"

#if defined(__SSE2__)

namespace pictures {

namespace {

using namespace pixels;

// ---- Unfiltering. The filters work along the row, so a pixel needs the one before it
// finished: one pixel per step, all its bytes at once. Every row the loops read is followed by
// at least two bytes of the buffer (the next row's filter byte and first byte, or the tail
// room after the last row), which loadPixel may read.

void up(std::uint8_t *row, const std::uint8_t *prev, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        auto *r = reinterpret_cast<__m128i *>(row + i);
        _mm_storeu_si128(
            r, _mm_add_epi8(_mm_loadu_si128(r), _mm_loadu_si128(reinterpret_cast<const __m128i *>(prev + i))));
    }
    for (; i < n; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
}

template <std::size_t Bpp> void unfilterPixels(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n)
{
    const __m128i zero = _mm_setzero_si128();
    switch (filter) {
    case 1: {
        __m128i a = zero;
        for (std::size_t i = 0; i < n; i += Bpp) {
            a = _mm_add_epi8(a, loadPixel<Bpp>(row + i));
            storePixel<Bpp>(row + i, a);
        }
        break;
    }
    case 2:
        up(row, prev, n);
        break;
    case 3: {
        // The floor of (a + b) / 2: pavgb rounds up, so take off the odd bit.
        const __m128i one = _mm_set1_epi8(1);
        __m128i a = zero;
        for (std::size_t i = 0; i < n; i += Bpp) {
            const __m128i b = loadPixel<Bpp>(prev + i);
            const __m128i average = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
            a = _mm_add_epi8(loadPixel<Bpp>(row + i), average);
            storePixel<Bpp>(row + i, a);
        }
        break;
    }
    case 4: {
        // In 16 bits, so that a + b - c and the distances need no care.
        auto absolute = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
        auto choose = [](__m128i mask, __m128i yes, __m128i no) {
            return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
        };
        const __m128i lowByte = _mm_set1_epi16(0xFF);
        __m128i a = zero, c = zero;
        for (std::size_t i = 0; i < n; i += Bpp) {
            const __m128i b = _mm_unpacklo_epi8(loadPixel<Bpp>(prev + i), zero);
            const __m128i d = _mm_unpacklo_epi8(loadPixel<Bpp>(row + i), zero);
            const __m128i pa = absolute(_mm_sub_epi16(b, c)), pb = absolute(_mm_sub_epi16(a, c));
            const __m128i pc = absolute(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
            const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
            const __m128i nearest =
                choose(_mm_cmpeq_epi16(pa, smallest), a, choose(_mm_cmpeq_epi16(pb, smallest), b, c));
            a = _mm_and_si128(_mm_add_epi16(d, nearest), lowByte);
            storePixel<Bpp>(row + i, _mm_packus_epi16(a, a));
            c = b;
        }
        break;
    }
    default:
        break;
    }
}

void unfilter(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n, std::size_t bpp)
{
    switch (bpp) {
    case 2:
        return unfilterPixels<2>(filter, row, prev, n);
    case 3:
        return unfilterPixels<3>(filter, row, prev, n);
    case 4:
        return unfilterPixels<4>(filter, row, prev, n);
    case 6:
        return unfilterPixels<6>(filter, row, prev, n);
    default:
        return unfilterPixels<8>(filter, row, prev, n);
    }
}

// ---- Rows of 8 bits a sample.

// Icons are mostly runs of one colour, the clear ground above all: sixteen equal indices cost
// one lookup and four stores.
int indexedRow(const std::uint8_t *src, QRgb *dst, int from, int width, const QRgb *table)
{
    int x = from;
    for (; x + 16 <= width; x += 16) {
        const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(indices, _mm_set1_epi8(static_cast<char>(src[x])))) != 0xFFFF) {
            for (int k = x; k < x + 16; ++k)
                dst[k] = table[src[k]];
            continue;
        }
        const __m128i pixel = _mm_set1_epi32(static_cast<int>(table[src[x]]));
        auto *out = reinterpret_cast<__m128i *>(dst + x);
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(out + k, pixel);
    }
    return x;
}

// Each byte spread to the three colours, sixteen pixels at a time.
int greyRow(const std::uint8_t *src, QRgb *dst, int width)
{
    int x = 0;
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 16 <= width; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x));
        const __m128i lo = _mm_unpacklo_epi8(v, v), hi = _mm_unpackhi_epi8(v, v);
        auto *out = reinterpret_cast<__m128i *>(dst + x);
        _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(lo, lo), opaque));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(lo, lo), opaque));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(hi, hi), opaque));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(hi, hi), opaque));
    }
    return x;
}

// The four G, A byte pairs in the low half of `pairs` spread to G, G, G, A words.
__m128i greyAlphaToArgb(__m128i pairs)
{
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FFFFu)), low = _mm_set1_epi32(0xFF);
    const __m128i doubled = _mm_unpacklo_epi8(pairs, pairs); // G G A A per pixel
    return _mm_or_si128(_mm_and_si128(doubled, keep), _mm_slli_epi32(_mm_and_si128(doubled, low), 16));
}

int greyAlphaRow(const std::uint8_t *src, QRgb *dst, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        std::uint64_t pairs;
        std::memcpy(&pairs, src + 2 * std::size_t(x), sizeof pairs);
        const __m128i v = greyAlphaToArgb(_mm_cvtsi64_si128(static_cast<long long>(pairs)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), premultiplied4(v));
    }
    return x;
}

// R, G, B, A as stored to QRgb's 0xAARRGGBB (bytes B, G, R, A), four pixels at once.
__m128i rgbaToArgb(__m128i v)
{
    const __m128i redBlue = _mm_and_si128(v, _mm_set1_epi32(0x00FF00FF));
    const __m128i swapped = _mm_or_si128(_mm_slli_epi32(redBlue, 16), _mm_srli_epi32(redBlue, 16));
    return _mm_or_si128(_mm_and_si128(v, _mm_set1_epi32(static_cast<int>(0xFF00FF00u))), swapped);
}

int rgbaRow(const std::uint8_t *src, QRgb *dst, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i v = rgbaToArgb(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 4 * std::size_t(x))));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), premultiplied4(v));
    }
    return x;
}

// ---- Rows of 16 bits a sample.

// Eight 16-bit values, given as their high and low bytes in 16-bit lanes, to their nearest
// 8-bit values, v / 257 rounded. With v = 256h + l, v / 257 = h + (l - h) / 257, and that last
// part rounds to -1, 0 or 1.
__m128i narrowedParts8(__m128i high, __m128i low)
{
    const __m128i d = _mm_sub_epi16(low, high);
    return _mm_add_epi16(_mm_sub_epi16(high, _mm_cmpgt_epi16(d, _mm_set1_epi16(128))),
                         _mm_cmplt_epi16(d, _mm_set1_epi16(-128)));
}

// Eight 16-bit samples as stored, high byte first.
__m128i narrowed8(__m128i stored)
{
    return narrowedParts8(_mm_and_si128(stored, _mm_set1_epi16(0xFF)), _mm_srli_epi16(stored, 8));
}

// Eight products t = c * a of 16-bit samples, given as their high and low halves, to t / 65535
// rounded and then narrowed, as the stage's own loop works them out, all in 16-bit lanes.
// t / 65535 rounded is floor(s / 65535) for s = t + 32767, which is (s + (s >> 16) + 1) >> 16:
// the high half of s, plus one where its low half, its high half and 1 carry out of 16 bits.
__m128i productsNarrowed8(__m128i high, __m128i low)
{
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i sHigh = _mm_sub_epi16(high, _mm_cmpgt_epi16(_mm_xor_si128(low, bias), _mm_setzero_si128()));
    const __m128i sLow = _mm_add_epi16(low, _mm_set1_epi16(32767));
    // Unsigned, no carry is ~sLow > sHigh; with the bias, a signed comparison tells it.
    const __m128i noCarry = _mm_cmpgt_epi16(_mm_xor_si128(sLow, _mm_set1_epi16(0x7FFF)), _mm_xor_si128(sHigh, bias));
    const __m128i q = _mm_add_epi16(_mm_add_epi16(sHigh, _mm_set1_epi16(1)), noCarry);
    return narrowedParts8(_mm_srli_epi16(q, 8), _mm_and_si128(q, _mm_set1_epi16(0xFF)));
}

// Eight stored 16-bit samples of pixels that end in their alpha, to 8-bit values in 16-bit
// lanes: colours premultiplied at 16 bits, then narrowed; the alpha narrowed. `alphaLanes` marks
// the alpha lanes, and `Spread` is the word shuffle that copies each pixel's alpha to all of
// its lanes. Whole runs of clear or opaque pixels, most of an icon, skip the products.
template <int Spread> __m128i premultipliedNarrowed8(__m128i stored, __m128i alphaLanes)
{
    const __m128i alpha = _mm_and_si128(stored, alphaLanes), zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(alpha, alphaLanes)) == 0xFFFF)
        return narrowed8(stored); // c * 65535 / 65535 is c
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(alpha, zero)) == 0xFFFF)
        return zero;
    const __m128i c = _mm_or_si128(_mm_slli_epi16(stored, 8), _mm_srli_epi16(stored, 8));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, Spread), Spread);
    const __m128i colours = productsNarrowed8(_mm_mulhi_epu16(c, a), _mm_mullo_epi16(c, a));
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, colours), _mm_and_si128(alphaLanes, narrowed8(stored)));
}

// Sixteen samples at a time.
std::size_t narrowSamples(const std::uint8_t *src, std::uint8_t *dst, std::size_t samples)
{
    std::size_t i = 0;
    for (; i + 16 <= samples; i += 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 2 * i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 2 * i + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_packus_epi16(narrowed8(first), narrowed8(second)));
    }
    return i;
}

std::uint32_t greyAlpha16Row(const std::uint8_t *src, QRgb *dst, std::uint32_t width)
{
    const __m128i alphaLanes = _mm_setr_epi16(0, -1, 0, -1, 0, -1, 0, -1);
    std::uint32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 4 * std::size_t{x}));
        const __m128i pairs = premultipliedNarrowed8<_MM_SHUFFLE(3, 3, 1, 1)>(stored, alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), greyAlphaToArgb(_mm_packus_epi16(pairs, pairs)));
    }
    return x;
}

std::uint32_t rgba16Row(const std::uint8_t *src, QRgb *dst, std::uint32_t width)
{
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    std::uint32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const auto *p = reinterpret_cast<const __m128i *>(src + 8 * std::size_t{x});
        const __m128i first = premultipliedNarrowed8<_MM_SHUFFLE(3, 3, 3, 3)>(_mm_loadu_si128(p), alphaLanes);
        const __m128i second = premultipliedNarrowed8<_MM_SHUFFLE(3, 3, 3, 3)>(_mm_loadu_si128(p + 1), alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), rgbaToArgb(_mm_packus_epi16(first, second)));
    }
    return x;
}

// Out here, where the entries' names do not hide the loops'.
constexpr PngKernels kSse2{.up = up,
                           .unfilter = unfilter,
                           .indexedRow = indexedRow,
                           .greyRow = greyRow,
                           .greyAlphaRow = greyAlphaRow,
                           .rgbaRow = rgbaRow,
                           .narrowSamples = narrowSamples,
                           .greyAlpha16Row = greyAlpha16Row,
                           .rgba16Row = rgba16Row};

} // namespace

PngKernels PngKernels::sse2()
{
    return kSse2;
}

} // namespace pictures

#endif
