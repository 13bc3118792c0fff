// SPDX-License-Identifier: MIT
// PNG images: chunks walked and checked, the image data inflated in one call into a buffer of
// the size the header implies, then each row unfiltered and turned into premultiplied pixels
// while it is still in the cache. The common kinds (8 bits a sample, not interlaced) go
// straight to the image; the others through a row of one of those kinds.
#include "PngDecoder.h"

#include "IconDecoder.h"
#include "PixelKernels.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace pictures {

namespace {

using namespace pixels;

static_assert(PngDecoder::kMaxSide == IconDecoder::kMaxPngSide, "one limit for a PNG, alone or in an icon");

constexpr std::size_t kSignature = 8;
constexpr std::size_t kChunkFrame = 12; // length, type, CRC
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

constexpr std::uint32_t chunkType(const char (&name)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

constexpr std::uint32_t kIhdr = chunkType("IHDR");
constexpr std::uint32_t kPlte = chunkType("PLTE");
constexpr std::uint32_t kIdat = chunkType("IDAT");
constexpr std::uint32_t kIend = chunkType("IEND");
constexpr std::uint32_t kTrns = chunkType("tRNS");

constexpr int kGrey = 0;
constexpr int kRgb = 2;
constexpr int kPalette = 3;
constexpr int kGreyAlpha = 4;
constexpr int kRgba = 6;

bool isCritical(std::uint32_t type)
{
    return (type & 0x20000000u) == 0; // the first letter in upper case
}

std::uint32_t be32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::uint32_t be16(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}

bool startsWithSignature(std::span<const std::uint8_t> png)
{
    static constexpr std::array<std::uint8_t, kSignature> signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return png.size() >= kSignature && std::equal(signature.begin(), signature.end(), png.begin());
}

int channelsOf(int colourType)
{
    switch (colourType) {
    case kRgb:
        return 3;
    case kGreyAlpha:
        return 2;
    case kRgba:
        return 4;
    default:
        return 1;
    }
}

// What the chunks before the image data say about its pixels.
struct Colours {
    // Grey and palette images: the premultiplied pixel of each byte value. An index past the
    // palette draws its first entry, as Qt's reader draws it.
    std::array<QRgb, 256> table{};
    std::size_t paletteSize = 0;
    bool transparentKey = false; // RGB, 8 bits: pixels of this colour are transparent
    std::uint8_t key[3] = {};
    // The tRNS samples as stored (grey, or red, green, blue), compared at the image's own depth.
    bool haveTransparency = false;
    std::uint32_t stored[3] = {};
};

struct DecompressorFree {
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

// One per thread, made on first use: it holds about 30 KiB of tables.
libdeflate_decompressor *decompressor()
{
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
    return d.get();
}

// The inflated rows go to a buffer that each thread keeps for the next picture of no larger
// size, so that a folder of icons does not map and fault in fresh pages for every one.
struct ScratchReturn {
    std::size_t size = 0;
    void operator()(std::uint8_t *p) const;
};
using Scratch = std::unique_ptr<std::uint8_t[], ScratchReturn>;

struct KeptScratch {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
};
thread_local KeptScratch kept;
constexpr std::size_t kKeptAtMost = std::size_t{2} << 20; // a 256 px RGBA image needs 257 KiB

void ScratchReturn::operator()(std::uint8_t *p) const
{
    if (size <= kKeptAtMost && size > kept.size) {
        kept.bytes.reset(p);
        kept.size = size;
    } else {
        delete[] p;
    }
}

Scratch scratch(std::size_t size)
{
    if (kept.bytes && kept.size >= size) {
        const std::size_t keptSize = kept.size;
        kept.size = 0;
        return Scratch(kept.bytes.release(), ScratchReturn{keptSize});
    }
    return Scratch(new (std::nothrow) std::uint8_t[size], ScratchReturn{size});
}

// ---- Unfiltering, one row in place over the row above it (zeros above the first row).

std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

void unfilterPlain(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n, std::size_t bpp)
{
    switch (filter) {
    case 1:
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        break;
    case 2:
        for (std::size_t i = 0; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < bpp; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + prev[i] / 2);
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + (row[i - bpp] + prev[i]) / 2);
        break;
    case 4:
        for (std::size_t i = 0; i < bpp; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - bpp], prev[i], prev[i - bpp]));
        break;
    default:
        break;
    }
}

#if defined(__SSE2__)
// Pixels of two to eight bytes: one pixel per step, all its bytes at once. The filters work
// along the row, so a pixel needs the one before it finished.
// A whole word (four bytes, or eight past four) is loaded for a pixel of fewer bytes: every row
// the loops read is followed by at least two bytes of the buffer (the next row's filter byte
// and first byte, or room left after the last row), and the bytes past the pixel only fill
// lanes that are never stored. Gathering the bytes on the stack first and loading them as one
// word stalls store forwarding on every pixel.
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

template <std::size_t Bpp> void unfilterWide(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n)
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
    case 2: {
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            auto *r = reinterpret_cast<__m128i *>(row + i);
            _mm_storeu_si128(
                r, _mm_add_epi8(_mm_loadu_si128(r), _mm_loadu_si128(reinterpret_cast<const __m128i *>(prev + i))));
        }
        for (; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
        break;
    }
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
#endif

#if defined(ORVANTO_CPU_DISPATCH)
// Paeth is the slow filter: each pixel waits for the one before it. One step of that chain
// for the 16-bit words of a, b, c, with the filtered bytes `d` added; the absolute value and
// blend instructions of the CPUs that have AVX2 make it about half as long as in SSE2.
__attribute__((target("avx2"))) inline __m128i paethStep(__m128i a, __m128i b, __m128i c, __m128i d)
{
    const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    const __m128i pa = _mm_abs_epi16(bc), pb = _mm_abs_epi16(ac), pc = _mm_abs_epi16(_mm_add_epi16(ac, bc));
    const __m128i bOrC = _mm_blendv_epi8(b, c, _mm_cmpgt_epi16(pb, pc));
    const __m128i nearest = _mm_blendv_epi8(a, bOrC, _mm_cmpgt_epi16(pa, _mm_min_epi16(pb, pc)));
    return _mm_and_si128(_mm_add_epi16(d, nearest), _mm_set1_epi16(0xFF));
}

template <std::size_t Bpp>
__attribute__((target("avx2"))) void paethAvx2(std::uint8_t *row, const std::uint8_t *prev, std::size_t n)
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

// Runs `count` (up to four) Paeth rows through `Chains`, one step a pixel. `above` is the
// finished row over rows[0]. While a row has not begun or has ended, it reads zeros (the left
// and above-left neighbours of its first pixel) and writes to `unused`; in between, most of
// the steps on a wide image, every row is inside and nothing needs choosing.
template <std::size_t Bpp, typename Chains>
__attribute__((target("avx2"))) void paethRowsAvx2(std::uint8_t *const *rows, std::size_t count,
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
#endif

// Where the CPU has AVX2, the run of Paeth rows that starts at `first` (rows `stride` bytes
// apart, `left` of them in the image or pass) is unfiltered side by side, up to four rows.
// Returns how many rows it took: none where the next row is not Paeth too, or the pixels are
// single bytes.
std::size_t unfilterPaethRun(std::uint8_t *first, std::size_t stride, std::size_t left, const std::uint8_t *above,
                             std::size_t pixels, std::size_t bpp)
{
#if defined(ORVANTO_CPU_DISPATCH)
    const std::size_t most = bpp < 2 || !haveAvx2() ? 1 : 4;
    if (most < 2 || left < 2 || first[-1] != 4 || first[stride - 1] != 4)
        return 0;
    std::uint8_t *group[4] = {first};
    std::size_t count = 1;
    while (count < most && count < left && first[count * stride - 1] == 4)
        group[count] = first + count * stride, ++count;
    switch (bpp) {
    case 2:
        paethRowsAvx2<2, PaethQuarters>(group, count, above, pixels);
        break;
    case 3:
        paethRowsAvx2<3, PaethQuarters>(group, count, above, pixels);
        break;
    case 4:
        paethRowsAvx2<4, PaethQuarters>(group, count, above, pixels);
        break;
    case 6:
        paethRowsAvx2<6, PaethHalves>(group, count, above, pixels);
        break;
    default:
        paethRowsAvx2<8, PaethHalves>(group, count, above, pixels);
        break;
    }
    return count;
#else
    (void)first, (void)stride, (void)left, (void)above, (void)pixels, (void)bpp;
    return 0;
#endif
}

// One-byte pixels (grey and palette images): the byte to the left is kept in a register, not
// read back from the row just written, which would put a store-to-load round trip into every
// step of the chain.
void unfilterBytes(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n)
{
#if defined(__SSE2__)
    if (filter == 2)
        return unfilterWide<2>(filter, row, prev, n); // Up adds bytes, whatever the pixel size
#endif
    if (filter == 2 || filter == 0 || n == 0)
        return unfilterPlain(filter, row, prev, n, 1);
    unsigned a = 0, c = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned b = prev[i];
        unsigned predicted = a;
        if (filter == 3) {
            predicted = (a + b) >> 1;
        } else if (filter == 4) {
            const int pa = std::abs(int(b) - int(c)), pb = std::abs(int(a) - int(c));
            const int pc = std::abs(int(a) + int(b) - 2 * int(c));
            predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        a = (row[i] + predicted) & 0xFFu;
        row[i] = static_cast<std::uint8_t>(a);
        c = b;
    }
}

void unfilter(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n, std::size_t bpp)
{
    if (bpp == 1)
        return unfilterBytes(filter, row, prev, n);
#if defined(ORVANTO_CPU_DISPATCH)
    if (filter == 4 && bpp >= 3 && haveAvx2()) {
        switch (bpp) {
        case 3:
            return paethAvx2<3>(row, prev, n);
        case 4:
            return paethAvx2<4>(row, prev, n);
        case 6:
            return paethAvx2<6>(row, prev, n);
        default:
            return paethAvx2<8>(row, prev, n);
        }
    }
#endif
#if defined(__SSE2__)
    if (bpp == 4)
        return unfilterWide<4>(filter, row, prev, n);
    if (bpp == 3)
        return unfilterWide<3>(filter, row, prev, n);
    if (bpp == 2)
        return unfilterWide<2>(filter, row, prev, n);
    if (bpp == 6)
        return unfilterWide<6>(filter, row, prev, n);
    if (bpp == 8)
        return unfilterWide<8>(filter, row, prev, n);
#endif
    unfilterPlain(filter, row, prev, n, bpp);
}

// ---- One unfiltered row to premultiplied pixels.

// Icons are mostly runs of one colour, the clear ground above all: sixteen equal indices cost
// one lookup and four stores.
void rowIndexed(const std::uint8_t *src, QRgb *dst, int from, int width, const Colours &colours)
{
    int x = from;
#if defined(__SSE2__)
    for (; x + 16 <= width; x += 16) {
        const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(indices, _mm_set1_epi8(static_cast<char>(src[x])))) != 0xFFFF) {
            for (int k = x; k < x + 16; ++k)
                dst[k] = colours.table[src[k]];
            continue;
        }
        const __m128i pixel = _mm_set1_epi32(static_cast<int>(colours.table[src[x]]));
        auto *out = reinterpret_cast<__m128i *>(dst + x);
        for (int k = 0; k < 4; ++k)
            _mm_storeu_si128(out + k, pixel);
    }
#endif
    for (; x < width; ++x)
        dst[x] = colours.table[src[x]];
}

// Opaque grey (no tRNS): each byte spread to the three colours, sixteen pixels at a time.
void rowGrey(const std::uint8_t *src, QRgb *dst, int width, const Colours &colours)
{
    int x = 0;
#if defined(__SSE2__)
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
#endif
    rowIndexed(src, dst, x, width, colours);
}

void rowGreyAlpha(const std::uint8_t *src, QRgb *dst, int from, int width)
{
    src += 2 * std::size_t(from);
    for (int x = from; x < width; ++x, src += 2)
        dst[x] = premultiplied(static_cast<std::uint32_t>(src[1]) << 24 | src[0] * 0x010101u);
}

#if defined(__SSE2__)
// The four G, A byte pairs in the low half of `pairs` spread to G, G, G, A words.
__m128i greyAlphaToArgb(__m128i pairs)
{
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FFFFu)), low = _mm_set1_epi32(0xFF);
    const __m128i doubled = _mm_unpacklo_epi8(pairs, pairs); // G G A A per pixel
    return _mm_or_si128(_mm_and_si128(doubled, keep), _mm_slli_epi32(_mm_and_si128(doubled, low), 16));
}

// Four grey+alpha pixels at a time.
void rowGreyAlphaBaseline(const std::uint8_t *src, QRgb *dst, int width)
{
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        std::uint64_t pairs;
        std::memcpy(&pairs, src + 2 * std::size_t(x), sizeof pairs);
        const __m128i v = greyAlphaToArgb(_mm_cvtsi64_si128(static_cast<long long>(pairs)));
        const __m128i alpha = _mm_and_si128(v, alphaBits);
        __m128i out = v;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
            out = zero;
        else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) != 0xFFFF)
            out = premultiplied4(v);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), out);
    }
    rowGreyAlpha(src, dst, x, width);
}
#endif

#if defined(ORVANTO_CPU_DISPATCH)
__attribute__((target("avx2"))) void rowGreyAlphaAvx2(const std::uint8_t *src, QRgb *dst, int width)
{
    const __m256i order = _mm256_setr_epi8(0, 0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6, 6, 6, 7, //
                                           8, 8, 8, 9, 10, 10, 10, 11, 12, 12, 12, 13, 14, 14, 14, 15);
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 2 * std::size_t(x)));
        const __m256i v = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(pairs), order);
        const __m256i alpha = _mm256_and_si256(v, alphaBits);
        const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), opaque ? v : premultiplied8(v, alpha));
    }
    rowGreyAlpha(src, dst, x, width);
}
#endif

void rowRgb(const std::uint8_t *src, QRgb *dst, int from, int width, const Colours &colours)
{
    src += 3 * std::size_t(from);
    for (int x = from; x < width; ++x, src += 3) {
        const bool clear =
            colours.transparentKey && src[0] == colours.key[0] && src[1] == colours.key[1] && src[2] == colours.key[2];
        dst[x] = clear ? 0 : qRgb(src[0], src[1], src[2]);
    }
}

void rowRgba(const std::uint8_t *src, QRgb *dst, int from, int width)
{
    src += 4 * std::size_t(from);
    for (int x = from; x < width; ++x, src += 4)
        dst[x] = premultiplied(qRgba(src[0], src[1], src[2], src[3]));
}

#if defined(__SSE2__)
// R, G, B, A as stored to QRgb's 0xAARRGGBB (bytes B, G, R, A), four pixels at once.
__m128i rgbaToArgb(__m128i v)
{
    const __m128i redBlue = _mm_and_si128(v, _mm_set1_epi32(0x00FF00FF));
    const __m128i swapped = _mm_or_si128(_mm_slli_epi32(redBlue, 16), _mm_srli_epi32(redBlue, 16));
    return _mm_or_si128(_mm_and_si128(v, _mm_set1_epi32(static_cast<int>(0xFF00FF00u))), swapped);
}

void rowRgbaBaseline(const std::uint8_t *src, QRgb *dst, int width)
{
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i v = rgbaToArgb(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 4 * std::size_t(x))));
        const __m128i alpha = _mm_and_si128(v, alphaBits);
        __m128i out = v;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF)
            out = zero;
        else if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBits)) != 0xFFFF)
            out = premultiplied4(v);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), out);
    }
    rowRgba(src, dst, x, width);
}
#endif

#if defined(ORVANTO_CPU_DISPATCH)
__attribute__((target("avx2"))) void rowRgbaAvx2(const std::uint8_t *src, QRgb *dst, int width)
{
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, //
                                           2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i v =
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + 4 * std::size_t(x))), order);
        const __m256i alpha = _mm256_and_si256(v, alphaBits);
        const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, alphaBits)) == -1;
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), opaque ? v : premultiplied8(v, alpha));
    }
    rowRgba(src, dst, x, width);
}

// Eight pixels from two overlapping 16-byte loads; the second ends four bytes past the
// eighth pixel, which the buffer's tail room allows on the last row.
__attribute__((target("avx2"))) void rowRgbAvx2(const std::uint8_t *src, QRgb *dst, int width)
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
    rowRgb(src, dst, x, width, Colours{});
}
#endif

constexpr std::size_t kTailRoom = 32; // lets a wide load at the end of the last row stay inside

void convertRow(int colourType, const std::uint8_t *src, QRgb *dst, int width, const Colours &colours)
{
    switch (colourType) {
    case kGrey:
        if (!colours.haveTransparency)
            return rowGrey(src, dst, width, colours);
        return rowIndexed(src, dst, 0, width, colours);
    case kPalette:
        return rowIndexed(src, dst, 0, width, colours);
    case kGreyAlpha:
#if defined(ORVANTO_CPU_DISPATCH)
        if (haveAvx2())
            return rowGreyAlphaAvx2(src, dst, width);
#endif
#if defined(__SSE2__)
        return rowGreyAlphaBaseline(src, dst, width);
#else
        return rowGreyAlpha(src, dst, 0, width);
#endif
    case kRgb:
#if defined(ORVANTO_CPU_DISPATCH)
        if (!colours.transparentKey && haveAvx2())
            return rowRgbAvx2(src, dst, width);
#endif
        return rowRgb(src, dst, 0, width, colours);
    default:
#if defined(ORVANTO_CPU_DISPATCH)
        if (haveAvx2())
            return rowRgbaAvx2(src, dst, width);
#endif
#if defined(__SSE2__)
        return rowRgbaBaseline(src, dst, width);
#else
        return rowRgba(src, dst, 0, width);
#endif
    }
}

// ---- The kinds the row loops above do not take: samples of 1, 2, 4 and 16 bits, turned into
// a row of one of the 8-bit kinds first.

// Where an image's pixels lie in the inflated data: the whole image at once, or the seven
// passes of Adam7, each a small image of its own.
struct Pass {
    std::uint32_t x0 = 0, y0 = 0, dx = 1, dy = 1;
    std::uint32_t width = 0, height = 0;
};

std::vector<Pass> passesOf(const PngDecoder::Header &h)
{
    if (h.interlace == 0)
        return {Pass{0, 0, 1, 1, h.width, h.height}};
    static constexpr std::uint32_t adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<Pass> passes;
    for (const auto &p : adam7) {
        const std::uint32_t w = h.width > p[0] ? (h.width - p[0] + p[2] - 1) / p[2] : 0;
        const std::uint32_t rows = h.height > p[1] ? (h.height - p[1] + p[3] - 1) / p[3] : 0;
        if (w && rows) // an empty pass has no bytes at all, not even filter bytes
            passes.push_back(Pass{p[0], p[1], p[2], p[3], w, rows});
    }
    return passes;
}

std::size_t packedRowBytes(std::uint32_t width, int bitsPerPixel)
{
    return (std::size_t{width} * static_cast<std::size_t>(bitsPerPixel) + 7) / 8;
}

// 16-bit samples to the nearest 8-bit value, v / 257 rounded: (v * 255 + 32895) >> 16 is that
// for every v, without a division.
std::uint32_t narrow(std::uint32_t v)
{
    return (v * 255u + 32895u) >> 16;
}

// Rows of 1, 2 or 4 bits a pixel: the pixels of each possible byte are worked out once per
// image, so that a row costs a copy of a few words per byte.
class PackedRows {
public:
    PackedRows(int depth, const Colours &colours) : perByte_(static_cast<std::uint32_t>(8 / depth))
    {
        const unsigned mask = (1u << depth) - 1;
        pixels_.resize(std::size_t{256} * perByte_);
        for (unsigned byte = 0; byte < 256; ++byte)
            for (unsigned k = 0; k < perByte_; ++k)
                pixels_[byte * perByte_ + k] = colours.table[(byte >> (8 - depth * (static_cast<int>(k) + 1))) & mask];
    }

    void row(const std::uint8_t *src, QRgb *dst, std::uint32_t width) const
    {
        const std::uint32_t whole = width / perByte_, rest = width % perByte_;
        // A copy of a size known here is a few moves; of a size known at run time, a call.
        switch (perByte_) {
        case 8:
            copyWhole<8>(src, dst, whole);
            break;
        case 4:
            copyWhole<4>(src, dst, whole);
            break;
        default:
            copyWhole<2>(src, dst, whole);
            break;
        }
        dst += std::size_t{whole} * perByte_;
        if (rest)
            std::memcpy(dst, pixels_.data() + std::size_t{src[whole]} * perByte_, rest * sizeof(QRgb));
    }

private:
    template <std::uint32_t PerByte> void copyWhole(const std::uint8_t *src, QRgb *dst, std::uint32_t whole) const
    {
        for (std::uint32_t i = 0; i < whole; ++i, dst += PerByte)
            std::memcpy(dst, pixels_.data() + std::size_t{src[i]} * PerByte, PerByte * sizeof(QRgb));
    }

    std::uint32_t perByte_;
    std::vector<QRgb> pixels_;
};

// Rows of 16-bit samples. Colours with alpha are premultiplied before they are narrowed, as
// Qt's reader does it: c * a / 65535 rounded, then narrowed; the alpha is narrowed. A tRNS
// colour is compared at 16 bits. One pixel at a time, from pixel `from` on.
void row16Plain(int colourType, const Colours &colours, const std::uint8_t *src, QRgb *dst, std::uint32_t from,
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

#if defined(__SSE2__)
// Eight 16-bit values, given as their high and low bytes in 16-bit lanes, to their nearest
// 8-bit values, as narrow() gives them. With v = 256h + l, v / 257 = h + (l - h) / 257, and
// that last part rounds to -1, 0 or 1.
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
// rounded and then narrowed, as row16Plain() works them out, all in 16-bit lanes. t / 65535
// rounded is floor(s / 65535) for s = t + 32767, which is (s + (s >> 16) + 1) >> 16: the high
// half of s, plus one where its low half, its high half and 1 carry out of 16 bits.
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

// Sixteen-bit grey or RGB samples narrowed to a row of the 8-bit kind, sixteen at a time; the
// tail is read in place by row16Plain.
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

void rowGreyAlpha16(const std::uint8_t *src, QRgb *dst, std::uint32_t width, const Colours &colours)
{
    const __m128i alphaLanes = _mm_setr_epi16(0, -1, 0, -1, 0, -1, 0, -1);
    std::uint32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i stored = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 4 * std::size_t{x}));
        const __m128i pairs = premultipliedNarrowed8<_MM_SHUFFLE(3, 3, 1, 1)>(stored, alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), greyAlphaToArgb(_mm_packus_epi16(pairs, pairs)));
    }
    row16Plain(kGreyAlpha, colours, src, dst, x, width);
}

void rowRgba16(const std::uint8_t *src, QRgb *dst, std::uint32_t width, const Colours &colours)
{
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    std::uint32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const auto *p = reinterpret_cast<const __m128i *>(src + 8 * std::size_t{x});
        const __m128i first = premultipliedNarrowed8<_MM_SHUFFLE(3, 3, 3, 3)>(_mm_loadu_si128(p), alphaLanes);
        const __m128i second = premultipliedNarrowed8<_MM_SHUFFLE(3, 3, 3, 3)>(_mm_loadu_si128(p + 1), alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), rgbaToArgb(_mm_packus_epi16(first, second)));
    }
    row16Plain(kRgba, colours, src, dst, x, width);
}
#endif

#if defined(ORVANTO_CPU_DISPATCH)
// The same steps for sixteen samples. An unsigned maximum tells the carry, and one byte
// shuffle both puts a sample's bytes in order and spreads the alpha.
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

__attribute__((target("avx2"))) void rowGreyAlpha16Avx2(const std::uint8_t *src, QRgb *dst, std::uint32_t width,
                                                        const Colours &colours)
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
    row16Plain(kGreyAlpha, colours, src, dst, x, width);
}

__attribute__((target("avx2"))) void rowRgba16Avx2(const std::uint8_t *src, QRgb *dst, std::uint32_t width,
                                                   const Colours &colours)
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
    row16Plain(kRgba, colours, src, dst, x, width);
}
#endif

// A row of 16-bit samples. Grey and RGB are narrowed to a row of their 8-bit kind (in
// `narrowed`), which is drawn as such, and then the pixels of the tRNS colour, compared at 16
// bits, are cleared. `opaque` is `colours` without its tRNS, with the grey ramp.
void row16(int colourType, const Colours &colours, const Colours &opaque, const std::uint8_t *src, QRgb *dst,
           std::uint32_t width, std::uint8_t *narrowed)
{
#if defined(__SSE2__)
    switch (colourType) {
    case kGrey:
    case kRgb: {
        const std::size_t channels = static_cast<std::size_t>(channelsOf(colourType));
        const std::size_t done = narrowSamples(src, narrowed, channels * width) / channels;
        convertRow(colourType, narrowed, dst, static_cast<int>(done), opaque);
        row16Plain(colourType, opaque, src, dst, static_cast<std::uint32_t>(done), width);
        if (!colours.haveTransparency)
            return;
        for (std::uint32_t x = 0; x < width; ++x, src += 2 * channels) {
            bool clear = be16(src) == colours.stored[0];
            if (channels == 3)
                clear = clear && be16(src + 2) == colours.stored[1] && be16(src + 4) == colours.stored[2];
            if (clear)
                dst[x] = 0;
        }
        return;
    }
    case kGreyAlpha:
#if defined(ORVANTO_CPU_DISPATCH)
        if (haveAvx2())
            return rowGreyAlpha16Avx2(src, dst, width, colours);
#endif
        return rowGreyAlpha16(src, dst, width, colours);
    default:
#if defined(ORVANTO_CPU_DISPATCH)
        if (haveAvx2())
            return rowRgba16Avx2(src, dst, width, colours);
#endif
        return rowRgba16(src, dst, width, colours);
    }
#else
    (void)opaque;
    (void)narrowed;
    row16Plain(colourType, colours, src, dst, 0, width);
#endif
}

// Unfilters every row of every pass in place and writes its pixels into `image`.
void decodeRows(const PngDecoder::Header &h, const Colours &colours, const std::vector<Pass> &passes, std::uint8_t *raw,
                QImage &image)
{
    const int bitsPerPixel = PngDecoder::bitsPerPixel(h);
    const std::size_t bpp = std::max(1, bitsPerPixel / 8); // the filters' step, in bytes
    const std::size_t widest = packedRowBytes(h.width, bitsPerPixel);
    const std::vector<std::uint8_t> zeros(widest + kTailRoom, 0);
    const std::unique_ptr<const PackedRows> packed =
        h.bitDepth < 8 ? std::make_unique<const PackedRows>(h.bitDepth, colours) : nullptr;
    std::vector<QRgb> spread(h.interlace ? h.width : 0);
    // 16-bit grey and RGB go through a row of 8-bit samples, drawn with no tRNS.
    const bool wide = h.bitDepth == 16;
    std::vector<std::uint8_t> narrowed(wide ? std::size_t{3} * h.width + kTailRoom : 0);
    Colours opaque;
    if (wide) {
        for (std::uint32_t g = 0; g < 256; ++g)
            opaque.table[g] = 0xFF000000u | g * 0x010101u;
    }
    uchar *top = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    std::uint8_t *at = raw;
    for (const Pass &pass : passes) {
        const std::size_t rowBytes = packedRowBytes(pass.width, bitsPerPixel), stride = rowBytes + 1;
        auto draw = [&](std::uint32_t r, const std::uint8_t *row) {
            auto *line = reinterpret_cast<QRgb *>(top + qsizetype(pass.y0 + r * pass.dy) * bytesPerLine);
            QRgb *out = pass.dx == 1 ? line : spread.data();
            if (packed)
                packed->row(row, out, pass.width);
            else if (wide)
                row16(h.colourType, colours, opaque, row, out, pass.width, narrowed.data());
            else
                convertRow(h.colourType, row, out, static_cast<int>(pass.width), colours);
            if (pass.dx == 1)
                return;
            for (std::uint32_t i = 0; i < pass.width; ++i)
                line[pass.x0 + i * pass.dx] = spread[i];
        };
        const std::uint8_t *prev = zeros.data();
        for (std::uint32_t r = 0; r < pass.height;) {
            std::uint8_t *row = at + 1;
            std::size_t count = unfilterPaethRun(row, stride, pass.height - r, prev, rowBytes / bpp, bpp);
            if (count == 0) {
                unfilter(at[0], row, prev, rowBytes, bpp);
                count = 1;
            }
            for (std::size_t k = 0; k < count; ++k)
                draw(r + static_cast<std::uint32_t>(k), row + k * stride);
            prev = row + (count - 1) * stride;
            at += count * stride;
            r += static_cast<std::uint32_t>(count);
        }
    }
}

// ---- The chunks.

struct Chunks {
    bool havePalette = false;
    bool haveTransparency = false;
    std::vector<std::span<const std::uint8_t>> data; // the IDAT chunks' data, in order
};

// tRNS as Qt's reader takes it: one that does not fit the image is ignored, the first one
// that fits stands, and only one before the image data counts.
void readTransparency(const PngDecoder::Header &h, std::span<const std::uint8_t> d, Colours &colours, Chunks &chunks)
{
    if (chunks.haveTransparency || !chunks.data.empty())
        return;
    if (h.colourType == kPalette) {
        if (!chunks.havePalette || d.empty() || d.size() > colours.paletteSize)
            return;
        for (std::size_t i = 0; i < d.size(); ++i)
            colours.table[i] = premultiplied((colours.table[i] & 0x00FFFFFFu) | static_cast<QRgb>(d[i]) << 24);
    } else if (h.colourType == kGrey) {
        if (d.size() != 2)
            return;
        colours.stored[0] = be16(d.data());
    } else if (h.colourType == kRgb) {
        if (d.size() != 6)
            return;
        for (std::size_t c = 0; c < 3; ++c)
            colours.stored[c] = be16(d.data() + 2 * c);
        // At 8 bits only the low byte of each sample is compared, as libpng compares it.
        colours.transparentKey = h.bitDepth == 8;
        colours.key[0] = d[1];
        colours.key[1] = d[3];
        colours.key[2] = d[5];
    } else {
        return; // images with an alpha channel ignore tRNS
    }
    colours.haveTransparency = true;
    chunks.haveTransparency = true;
}

bool readPalette(const PngDecoder::Header &h, std::span<const std::uint8_t> d, Colours &colours, Chunks &chunks)
{
    if (chunks.havePalette || !chunks.data.empty())
        return false; // a second palette, or one after the image data, is an error
    chunks.havePalette = true;
    if (h.colourType != kPalette)
        return true; // a suggestion for displays with few colours: no pixel changes
    if (d.empty() || d.size() % 3 || d.size() > std::size_t{3} * 256)
        return false;
    colours.paletteSize = d.size() / 3;
    for (std::size_t i = 0; i < colours.paletteSize; ++i)
        colours.table[i] = qRgb(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
    return true;
}

// A chunk type is four letters; any other byte means the reader has lost its place.
bool isChunkType(const std::uint8_t *t)
{
    auto letter = [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return letter(t[0]) && letter(t[1]) && letter(t[2]) && letter(t[3]);
}

// Walks every chunk after IHDR to IEND, checking lengths and CRCs. False when the file is
// damaged; an ancillary chunk with a wrong CRC is left out, as libpng leaves it out. A file
// that ends inside IEND's CRC has lost nothing the image needs, and is read.
bool walk(std::span<const std::uint8_t> png, const PngDecoder::Header &h, Colours &colours, Chunks &chunks)
{
    std::size_t at = kSignature;
    bool idatEnded = false;
    for (bool first = true;; first = false) {
        const std::size_t left = png.size() - at;
        if (left < 8)
            return false; // cut short before IEND
        const std::uint32_t length = be32(png.data() + at), type = be32(png.data() + at + 4);
        const std::uint8_t *typeAndData = png.data() + at + 4;
        if (!isChunkType(typeAndData))
            return false;
        if (type == kIend && length == 0 && left < kChunkFrame)
            return !first && !chunks.data.empty();
        if (length > kMaxChunkLength || left < kChunkFrame || left - kChunkFrame < length)
            return false;
        const std::span<const std::uint8_t> d(typeAndData + 4, length);
        const std::uint32_t crc = be32(typeAndData + 4 + length);
        at += kChunkFrame + length;
        // Any other chunk, even one left out below, ends the run of image data.
        if (!chunks.data.empty() && type != kIdat)
            idatEnded = true;
        const bool sound = static_cast<std::uint32_t>(libdeflate_crc32(0, typeAndData, length + 4)) == crc;
        if (!sound) {
            if (isCritical(type))
                return false;
            continue;
        }
        if (first != (type == kIhdr))
            return false; // IHDR first, and only once
        if (first)
            continue;
        switch (type) {
        case kIdat:
            if (idatEnded || (h.colourType == kPalette && !chunks.havePalette))
                return false;
            chunks.data.push_back(d);
            break;
        case kIend:
            return !chunks.data.empty();
        case kPlte:
            if (!readPalette(h, d, colours, chunks))
                return false;
            break;
        case kTrns:
            readTransparency(h, d, colours, chunks);
            break;
        default:
            if (isCritical(type))
                return false; // a critical chunk this reader does not know
            break;
        }
    }
}

bool validDepth(int colourType, int depth)
{
    switch (colourType) {
    case kGrey:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPalette:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb:
    case kGreyAlpha:
    case kRgba:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// The size the image data inflates to, filter bytes included.
std::size_t inflatedSize(const std::vector<Pass> &passes, int bitsPerPixel)
{
    std::size_t total = 0;
    for (const Pass &pass : passes)
        total += (packedRowBytes(pass.width, bitsPerPixel) + 1) * pass.height;
    return total;
}

// Room past the image's own bytes for one more piece of deflate output: a stored block
// (at most 65,535 bytes) or a match (258). libdeflate writes no piece in part, so a stream that
// gives more than the image needs would leave the image's last bytes unwritten without it; with
// it, every byte the image needs is written before the output runs out.
constexpr std::size_t kInflateSlack = 65535 + 258;

// Non-interlaced 8-bit images: every row straight into the image, runs of Paeth rows side by
// side where the CPU has AVX2.
void decodeCommon(const PngDecoder::Header &h, const Colours &colours, std::uint8_t *raw, QImage &image)
{
    const std::size_t bpp = static_cast<std::size_t>(channelsOf(h.colourType));
    const std::size_t rowBytes = bpp * h.width, stride = rowBytes + 1;
    const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);
    const std::vector<std::uint8_t> zeros(rowBytes + kTailRoom, 0);
    const std::uint8_t *prev = zeros.data();
    uchar *top = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = 0; y < height;) {
        std::uint8_t *row = raw + static_cast<std::size_t>(y) * stride + 1;
        std::size_t count = unfilterPaethRun(row, stride, static_cast<std::size_t>(height - y), prev, h.width, bpp);
        if (count == 0) {
            unfilter(row[-1], row, prev, rowBytes, bpp);
            count = 1;
        }
        for (std::size_t k = 0; k < count; ++k)
            convertRow(h.colourType, row + k * stride,
                       reinterpret_cast<QRgb *>(top + (y + static_cast<int>(k)) * bytesPerLine), width, colours);
        prev = row + (count - 1) * stride;
        y += static_cast<int>(count);
    }
}

// Every row's filter byte, checked before any row is unfiltered: a picture refused for its
// last row costs no more than its inflating.
bool filtersKnown(const std::vector<Pass> &passes, int bitsPerPixel, const std::uint8_t *raw)
{
    for (const Pass &pass : passes) {
        const std::size_t stride = packedRowBytes(pass.width, bitsPerPixel) + 1;
        for (std::uint32_t r = 0; r < pass.height; ++r, raw += stride)
            if (*raw > 4)
                return false;
    }
    return true;
}

} // namespace

std::optional<PngDecoder::Header> PngDecoder::header(std::span<const std::uint8_t> png) noexcept
{
    // Signature, then the IHDR chunk's length and type, then its 13 bytes of data.
    if (!startsWithSignature(png) || png.size() < kSignature + 8 + 13 || be32(png.data() + kSignature + 4) != kIhdr)
        return std::nullopt;
    const std::uint8_t *d = png.data() + kSignature + 8;
    return Header{be32(d), be32(d + 4), d[8], d[9], d[12]};
}

int PngDecoder::bitsPerPixel(const Header &header) noexcept
{
    return header.bitDepth * channelsOf(header.colourType);
}

bool PngDecoder::reads(const Header &header) noexcept
{
    return validDepth(header.colourType, header.bitDepth) && (header.interlace == 0 || header.interlace == 1) &&
           header.width >= 1 && header.height >= 1 && header.width <= std::uint32_t{kMaxSide} &&
           header.height <= std::uint32_t{kMaxSide};
}

QImage PngDecoder::decode(std::span<const std::uint8_t> png)
{
    // Everything the header says is checked before anything is allocated.
    const std::optional<Header> h = header(png);
    if (!h || !reads(*h) || be32(png.data() + kSignature) != 13)
        return {};
    const std::uint8_t *ihdr = png.data() + kSignature + 8;
    if (ihdr[10] != 0 || ihdr[11] != 0) // deflate and adaptive filtering are the only methods
        return {};

    Colours colours;
    Chunks chunks;
    if (!walk(png, *h, colours, chunks))
        return {};
    if (h->colourType == kPalette) { // with its transparency, if it has any
        std::fill(colours.table.begin() + static_cast<std::ptrdiff_t>(colours.paletteSize), colours.table.end(),
                  colours.table[0]);
    } else if (h->colourType == kGrey && h->bitDepth <= 8) {
        // Each sample value, scaled to 8 bits; a tRNS grey past the depth's range matches none.
        const std::uint32_t values = 1u << h->bitDepth;
        for (std::uint32_t g = 0; g < values; ++g)
            colours.table[g] = 0xFF000000u | (g * 255 / (values - 1)) * 0x010101u;
        if (colours.haveTransparency && colours.stored[0] < values)
            colours.table[colours.stored[0]] = 0;
    }

    const std::vector<Pass> passes = passesOf(*h);
    const std::size_t total = inflatedSize(passes, bitsPerPixel(*h));
    QImage image(static_cast<int>(h->width), static_cast<int>(h->height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    const Scratch raw = scratch(total + kInflateSlack + kTailRoom);
    if (!raw)
        return {};

    // The image data is one zlib stream over all the IDAT chunks; most writers cut it into
    // chunks of a few KiB, so it is gathered first (it is far smaller than the pixels).
    std::span<const std::uint8_t> stream = chunks.data.front();
    std::vector<std::uint8_t> joined;
    if (chunks.data.size() > 1) {
        std::size_t size = 0;
        for (const auto &part : chunks.data)
            size += part.size();
        joined.reserve(size);
        for (const auto &part : chunks.data)
            joined.insert(joined.end(), part.begin(), part.end());
        stream = joined;
    }
    // Inflating stops once the image's bytes are there: what the stream gives beyond them, and
    // bytes after its end, are left unread, as libpng leaves them. A stream that ends early is
    // refused.
    std::size_t produced = 0;
    libdeflate_decompressor *inflater = decompressor();
    if (!inflater)
        return {};
    const libdeflate_result inflated = libdeflate_zlib_decompress_ex(inflater, stream.data(), stream.size(), raw.get(),
                                                                     total + kInflateSlack, nullptr, &produced);
    if (inflated == LIBDEFLATE_INSUFFICIENT_SPACE)
        produced = total;
    else if (inflated != LIBDEFLATE_SUCCESS || produced < total)
        return {};
    std::memset(raw.get() + total, 0, kTailRoom);

    if (!filtersKnown(passes, bitsPerPixel(*h), raw.get()))
        return {};
    if (h->bitDepth == 8 && h->interlace == 0)
        decodeCommon(*h, colours, raw.get(), image);
    else
        decodeRows(*h, colours, passes, raw.get(), image);
    return image;
}

} // namespace pictures
