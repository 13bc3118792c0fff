// SPDX-License-Identifier: MIT
// Pixel loops of the picture decoders: premultiplying to Qt's own rounding, four and eight
// pixels at a time, one pixel of a few bytes in a register, and the one place that decides
// whether the AVX2 loops may run.
#pragma once

#include <QRgb>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__x86_64__)
#define ORVANTO_CPU_DISPATCH 1 // AVX2 where the CPU has it
#endif

namespace pictures::pixels {

// Icons are mostly fully opaque or fully transparent pixels; only edges need the arithmetic.
inline QRgb premultiplied(std::uint32_t argb)
{
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 255)
        return argb;
    if (alpha == 0)
        return 0;
    return qPremultiply(argb);
}

#if defined(__SSE2__)
// qPremultiply() for four pixels, to the same rounding: c * a / 255 per colour channel, as
// (t + (t >> 8) + 128) >> 8 with t = c * a, all within 16 bits.
inline __m128i multiplied4(__m128i v)
{
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    auto two = [&](__m128i channels) {
        const __m128i alpha =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(channels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i t = _mm_mullo_epi16(channels, alpha);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), half), 8);
    };
    const __m128i colours = _mm_packus_epi16(two(_mm_unpacklo_epi8(v, zero)), two(_mm_unpackhi_epi8(v, zero)));
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    return _mm_or_si128(_mm_andnot_si128(alphaBits, colours), _mm_and_si128(v, alphaBits));
}

// premultiplied() for four pixels: four clear ones are cleared and four opaque ones kept as they
// are; only the rest take the arithmetic.
inline __m128i premultiplied4(__m128i v)
{
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
    const __m128i alpha = _mm_and_si128(v, alphaBits);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
        return zero;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) != 0xFFFF)
        return multiplied4(v);
    return v;
}

// One pixel of two to eight bytes in the low lanes, loaded as a whole word (four bytes, or eight
// past four): the caller's buffer has room for the bytes past the pixel, which only fill lanes
// that are never stored. Gathering the bytes on the stack first and loading them as one word
// stalls store forwarding on every pixel.
template <std::size_t Bpp> __m128i loadPixel(const std::uint8_t *p)
{
    static_assert(Bpp >= 2 && Bpp <= 8);
    if constexpr (Bpp <= 4) {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return _mm_cvtsi32_si128(static_cast<int>(v));
    } else {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    }
}

// The pixel's own bytes of the low lanes, and no more.
template <std::size_t Bpp> void storePixel(std::uint8_t *p, __m128i v)
{
    if constexpr (Bpp <= 4) {
        const auto bits = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
        std::memcpy(p, &bits, Bpp);
    } else {
        const auto bits = static_cast<std::uint64_t>(_mm_cvtsi128_si64(v));
        std::memcpy(p, &bits, Bpp);
    }
}
#endif

#if defined(ORVANTO_CPU_DISPATCH)
// AVX2 is used where the CPU has it, checked once. The icon decoder's AVX2 code takes whole
// images: a call per row would cost more than the row on small icons. The PNG decoder's is
// chosen through PngKernels, a row at a time. ORVANTO_BASELINE_PIXELS set in the environment
// keeps to the loops every x86-64 CPU runs, so that the tests can check those on a machine
// that has AVX2.
inline bool wideAllowed()
{
    static const bool allowed = qEnvironmentVariableIsEmpty("ORVANTO_BASELINE_PIXELS");
    return allowed;
}

inline bool haveAvx2()
{
    static const bool have = wideAllowed() && __builtin_cpu_supports("avx2");
    return have;
}

// t + (t >> 8) + 128 for sixteen 16-bit products: divided by 256 after, this is t / 255
// rounded as qPremultiply() rounds it.
__attribute__((target("avx2"))) inline __m256i scaled(__m256i t)
{
    return _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(128));
}

// qPremultiply() for eight pixels, to the same rounding; `alpha` is their alpha bits alone. Red
// and blue are worked on in place, green one byte down, and one byte shuffle spreads the alpha:
// byte shuffles are the scarce kind of instruction here.
__attribute__((target("avx2"))) inline __m256i multiplied8(__m256i v, __m256i alpha)
{
    const __m256i spread = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, //
                                            3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    const __m256i a = _mm256_shuffle_epi8(v, spread);
    const __m256i redBlue = scaled(_mm256_mullo_epi16(_mm256_and_si256(v, _mm256_set1_epi32(0x00FF00FF)), a));
    const __m256i green = scaled(_mm256_mullo_epi16(_mm256_srli_epi16(v, 8), a));
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_srli_epi16(redBlue, 8), _mm256_and_si256(green, _mm256_set1_epi32(0x0000FF00))), alpha);
}

// premultiplied() for eight pixels: eight opaque ones are kept as they are; the arithmetic
// clears clear ones by itself, so they need no test of their own.
__attribute__((target("avx2"))) inline __m256i premultiplied8(__m256i v)
{
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i alpha = _mm256_and_si256(v, alphaBits);
    const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1;
    return opaque ? v : multiplied8(v, alpha);
}
#endif

} // namespace pictures::pixels
