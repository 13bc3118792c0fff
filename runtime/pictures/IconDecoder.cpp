// SPDX-License-Identifier: MIT
// Reads icon and cursor files from bytes in memory.
#include "IconDecoder.h"

#include "ByteReader.h"
#include "PixelKernels.h"
#include "PngDecoder.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

namespace pictures {

namespace {

using namespace pixels;

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::uint16_t kTypeIcon = 1;
constexpr std::uint16_t kTypeCursor = 2;

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitfields = 3;
constexpr std::uint32_t kAlphaBitfields = 6;

constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;

constexpr QRgb kOpaqueBlack = 0xFF000000u;

bool startsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic)
{
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

bool isPng(std::span<const std::uint8_t> bytes)
{
    return startsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        if (!max)
            return 0;
        const std::uint64_t v = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

struct Bitmap {
    int width = 0;
    int height = 0;
    int bpp = 0;
    std::uint32_t compression = kRgb;
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;
    std::size_t imageSize = 0;     // biSizeImage: where the mask begins after RLE data
    std::array<QRgb, 256> palette; // filled only for palette images
    std::uint32_t masks[4] = {};   // red, green, blue, alpha
};

std::size_t rowBytes(std::int64_t width, int bpp)
{
    return static_cast<std::size_t>((width * bpp + 31) / 32 * 4);
}

// What a bitmap header says beyond the fields Bitmap keeps: the size as stored (the height
// counts the colour rows and the mask rows), how many colours the palette holds, and where it
// lies.
struct HeaderFields {
    std::int64_t width = 0;
    std::int64_t doubledHeight = 0;
    std::uint32_t colorsUsed = 0; // 0: as many as the depth can index
    std::size_t paletteEntry = 4; // bytes of one palette entry
    std::size_t masksInline = 0;  // bytes of bit masks between the header and the palette
};

// BITMAPCOREHEADER: 16-bit fields, three-byte palette entries, no compression.
bool readCoreHeader(const ByteReader &in, Bitmap &b, HeaderFields &f)
{
    const auto w = in.u16(4), h = in.u16(6), bpp = in.u16(10);
    if (!w || !h || !bpp)
        return false;
    f.width = *w;
    f.doubledHeight = *h;
    f.paletteEntry = 3;
    b.bpp = *bpp;
    return true;
}

bool isInfoHeader(std::uint32_t headerSize)
{
    return headerSize == kInfoHeader || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124;
}

// The bit masks of BI_BITFIELDS (red, green, blue) and BI_ALPHABITFIELDS (and alpha): after a
// plain info header; later headers hold them inside, as many as they have room for.
bool readMasks(const ByteReader &in, std::uint32_t headerSize, Bitmap &b, HeaderFields &f)
{
    const std::size_t count = b.compression == kAlphaBitfields ? 4 : 3;
    const std::size_t held =
        headerSize == kInfoHeader ? count : std::min<std::size_t>(4, (headerSize - kInfoHeader) / 4);
    if (headerSize == kInfoHeader)
        f.masksInline = count * 4;
    for (std::size_t i = 0; i < held; ++i) {
        const auto m = in.u32(kInfoHeader + i * 4);
        if (!m)
            return false;
        b.masks[i] = *m;
    }
    return true;
}

// BITMAPINFOHEADER and the headers that extend it, up to BITMAPV5HEADER: the same fields first,
// then at most the masks that concern this decoder.
bool readInfoHeader(const ByteReader &in, std::uint32_t headerSize, Bitmap &b, HeaderFields &f)
{
    const auto w = in.i32(4), h = in.i32(8);
    const auto bpp = in.u16(14);
    const auto compression = in.u32(16), sizeImage = in.u32(20), used = in.u32(32);
    if (!w || !h || !bpp || !compression || !sizeImage || !used)
        return false;
    f.width = *w;
    f.doubledHeight = *h;
    f.colorsUsed = *used;
    b.bpp = *bpp;
    b.compression = *compression;
    b.imageSize = *sizeImage;
    if (b.compression == kBitfields || b.compression == kAlphaBitfields)
        return readMasks(in, headerSize, b, f);
    return true;
}

// Whether Windows draws a bitmap of this size, depth and compression in an icon.
bool drawable(const Bitmap &b)
{
    if (b.width < 1 || b.height < 1 || b.width > IconDecoder::kMaxSide || b.height > IconDecoder::kMaxSide)
        return false;
    switch (b.bpp) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    return b.compression == kRgb ||
           ((b.compression == kBitfields || b.compression == kAlphaBitfields) && (b.bpp == 16 || b.bpp == 32)) ||
           (b.compression == kRle8 && b.bpp == 8) || (b.compression == kRle4 && b.bpp == 4);
}

// The palette, which must be there whole; any depth may carry one, but only images of up to
// 8 bpp draw with it. The pixels follow it.
bool readPalette(const ByteReader &in, std::size_t paletteOffset, const HeaderFields &f, Bitmap &b)
{
    std::size_t colors = std::min<std::uint32_t>(f.colorsUsed, 256);
    if (!colors && b.bpp <= 8)
        colors = std::size_t{1} << b.bpp;
    if (!in.has(paletteOffset, colors * f.paletteEntry))
        return false;
    if (b.bpp <= 8) {
        // Indices past a short palette draw black, as Windows draws them.
        b.palette.fill(kOpaqueBlack);
        const std::uint8_t *p = in.data() + paletteOffset;
        for (std::size_t i = 0; i < colors; ++i, p += f.paletteEntry)
            b.palette[i] = qRgb(p[2], p[1], p[0]);
    }
    b.pixelOffset = paletteOffset + colors * f.paletteEntry;
    return true;
}

// Reads the bitmap header and palette into `b`; nothing is allocated here, so a header asking for
// an absurd size costs nothing.
bool readHeader(const ByteReader &in, Bitmap &b)
{
    const auto headerSize = in.u32(0);
    if (!headerSize)
        return false;
    HeaderFields f;
    if (*headerSize == kCoreHeader) {
        if (!readCoreHeader(in, b, f))
            return false;
    } else if (!isInfoHeader(*headerSize) || !readInfoHeader(in, *headerSize, b, f)) {
        return false;
    }
    // A top-down icon does not exist: a negative height is refused with the rest.
    b.width = static_cast<int>(std::clamp<std::int64_t>(f.width, 0, IconDecoder::kMaxSide + 1));
    b.height = static_cast<int>(std::clamp<std::int64_t>(f.doubledHeight / 2, 0, IconDecoder::kMaxSide + 1));
    if (!drawable(b) || !readPalette(in, *headerSize + f.masksInline, f, b))
        return false;
    b.stride = rowBytes(b.width, b.bpp);
    return true;
}

// Expands RLE8/RLE4 data into one palette index per pixel, bottom row first. Pixels the
// data skips keep index 0; data that ends early leaves the rest so.
std::vector<std::uint8_t> expandRle(const Bitmap &b, std::span<const std::uint8_t> data)
{
    const std::size_t w = static_cast<std::size_t>(b.width), h = static_cast<std::size_t>(b.height);
    std::vector<std::uint8_t> indices(w * h, 0);
    const bool four = b.compression == kRle4;
    std::size_t pos = 0, x = 0, y = 0;
    auto put = [&](std::uint8_t index) {
        if (x < w && y < h)
            indices[y * w + x] = index;
        ++x;
    };
    while (pos + 2 <= data.size() && y < h) {
        const std::uint8_t count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count) {
            const std::size_t n = std::min<std::size_t>(count, x < w ? w - x : 0);
            for (std::size_t i = 0; i < n; ++i)
                put(four ? static_cast<std::uint8_t>(i % 2 ? value & 0x0F : value >> 4) : value);
            x += count - n;
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // move right and up
            if (pos + 2 > data.size())
                break;
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
        } else { // `value` literal pixels, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            if (pos + bytes > data.size())
                break;
            for (std::size_t i = 0; i < value; ++i) {
                const std::uint8_t byte = data[pos + (four ? i / 2 : i)];
                put(four ? static_cast<std::uint8_t>(i % 2 ? byte & 0x0F : byte >> 4) : byte);
            }
            pos += (bytes + 1) & ~std::size_t{1};
        }
    }
    return indices;
}

// The rows of the image being written, bottom row first as the file stores them; found
// once, so that the loops below do not go through QImage for every row.
class Rows {
public:
    explicit Rows(QImage &image) : top_(image.bits()), bytesPerLine_(image.bytesPerLine()), height_(image.height()) {}
    QRgb *operator[](int bottomUpRow) const
    {
        return reinterpret_cast<QRgb *>(top_ + (height_ - 1 - bottomUpRow) * bytesPerLine_);
    }

private:
    uchar *top_;
    qsizetype bytesPerLine_;
    int height_;
};

// Palette images of 1, 2 and 4 bpp, a whole byte of pixels at a time.
template <int Bpp> void decodePacked(const Bitmap &b, const std::uint8_t *pixels, const Rows &rows)
{
    constexpr int perByte = 8 / Bpp;
    constexpr unsigned valueMask = (1u << Bpp) - 1;
    const QRgb *palette = b.palette.data();
    const int whole = b.width / perByte, rest = b.width % perByte;
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rows[y];
        for (int i = 0; i < whole; ++i, dst += perByte) {
            const unsigned byte = src[i];
            for (int k = 0; k < perByte; ++k)
                dst[k] = palette[(byte >> (8 - Bpp * (k + 1))) & valueMask];
        }
        const unsigned byte = rest ? src[whole] : 0;
        for (int k = 0; k < rest; ++k)
            dst[k] = palette[(byte >> (8 - Bpp * (k + 1))) & valueMask];
    }
}

void decodeIndexed(const Bitmap &b, const std::uint8_t *pixels, const Rows &rows)
{
    switch (b.bpp) {
    case 1:
        return decodePacked<1>(b, pixels, rows);
    case 2:
        return decodePacked<2>(b, pixels, rows);
    case 4:
        return decodePacked<4>(b, pixels, rows);
    default:
        break;
    }
    const QRgb *palette = b.palette.data();
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rows[y];
        for (int x = 0; x < b.width; ++x)
            dst[x] = palette[src[x]];
    }
}

void decodeRle(const Bitmap &b, std::span<const std::uint8_t> data, const Rows &rows)
{
    const std::vector<std::uint8_t> indices = expandRle(b, data);
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width);
        QRgb *dst = rows[y];
        for (int x = 0; x < b.width; ++x)
            dst[x] = b.palette[src[x]];
    }
}

// Four stored bytes as one little-endian word: B, G, R, A become QRgb's 0xAARRGGBB.
std::uint32_t load32(const std::uint8_t *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}

// Where a mask bit is set the pixel is transparent (Windows would show the screen through,
// or inverted where the colour is not black; an image can only show it through).
#if defined(__SSE2__)
// For each mask byte, the eight words to AND its pixels with: zero where the bit is set.
alignas(32) constexpr std::array<std::uint32_t, std::size_t{256} * 8> kKeepMasks = [] {
    std::array<std::uint32_t, std::size_t{256} * 8> table{};
    for (unsigned bits = 0; bits < 256; ++bits)
        for (unsigned k = 0; k < 8; ++k)
            table[bits * 8 + k] = (bits >> (7 - k)) & 1u ? 0u : 0xFFFFFFFFu;
    return table;
}();
#endif

// Cuts one row out by its mask bits, from pixel `from` (a multiple of 8) to the end.
void maskRow(const std::uint8_t *bits, QRgb *dst, int from, int width)
{
    // Masks come in runs: whole bytes of opaque or transparent pixels are the common case.
    const int whole = width / 8;
    for (int i = from / 8; i < whole; ++i) {
        const unsigned byte = bits[i];
        QRgb *eight = dst + 8 * std::size_t(i);
        if (byte == 0)
            continue;
        if (byte == 0xFF) {
            std::memset(eight, 0, 8 * sizeof(QRgb));
            continue;
        }
#if defined(__SSE2__)
        const auto *keep = reinterpret_cast<const __m128i *>(kKeepMasks.data() + 8 * std::size_t(byte));
        auto *out = reinterpret_cast<__m128i *>(eight);
        _mm_storeu_si128(out, _mm_and_si128(_mm_loadu_si128(out), _mm_load_si128(keep)));
        _mm_storeu_si128(out + 1, _mm_and_si128(_mm_loadu_si128(out + 1), _mm_load_si128(keep + 1)));
#else
        for (int k = 0; k < 8; ++k) // a set bit turns the keep-mask to zero
            eight[k] &= ((byte >> (7 - k)) & 1u) - 1u;
#endif
    }
    for (int x = std::max(whole * 8, from); x < width; ++x)
        dst[x] &= ((bits[x >> 3] >> (7 - (x & 7))) & 1u) - 1u;
}

std::size_t maskStride(const Bitmap &b)
{
    return rowBytes(b.width, 1);
}

void applyMask(const Bitmap &b, const std::uint8_t *mask, const Rows &rows)
{
    for (int y = 0; y < b.height; ++y)
        maskRow(mask + static_cast<std::size_t>(y) * maskStride(b), rows[y], 0, b.width);
}

// The colours of 24 bpp pixels `from` to the end of a row, one at a time.
void row24(const std::uint8_t *src, QRgb *dst, int from, int width)
{
    for (int x = from; x < width; ++x) {
        const std::uint8_t *p = src + 3 * std::size_t(x);
        dst[x] = qRgb(p[2], p[1], p[0]);
    }
}

// 32 bpp pixels `from` to the end of a row, premultiplied, each ORed into `seen`.
void row32(const std::uint8_t *src, QRgb *dst, int from, int width, std::uint32_t &seen)
{
    for (int x = from; x < width; ++x) {
        const std::uint32_t v = load32(src + 4 * std::size_t(x));
        seen |= v;
        dst[x] = premultiplied(v);
    }
}

#if defined(ORVANTO_CPU_DISPATCH)
// Eight pixels at a time, cut out by their mask byte (when there is a mask) in the same step.
__attribute__((target("avx2"))) void decode24Avx2(const Bitmap &b, std::span<const std::uint8_t> colour,
                                                  const std::uint8_t *mask, const Rows &rows)
{
    const __m256i order = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                                           0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int y = 0; y < b.height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * b.stride, readable = colour.size() - at;
        const std::uint8_t *src = colour.data() + at;
        const std::uint8_t *bits = mask ? mask + static_cast<std::size_t>(y) * maskStride(b) : nullptr;
        QRgb *dst = rows[y];
        int x = 0;
        // Two 16-byte loads of four pixels each; the second ends four bytes past the eighth
        // pixel, so only as far as `readable` bytes from the start of this row.
        for (; x + 8 <= b.width && 3 * std::size_t(x) + 28 <= readable; x += 8) {
            const std::uint8_t *p = src + 3 * std::size_t(x);
            const __m256i bgr =
                _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 12)), 1);
            __m256i argb = _mm256_or_si256(_mm256_shuffle_epi8(bgr, order), opaque);
            if (bits)
                argb = _mm256_and_si256(argb, _mm256_load_si256(reinterpret_cast<const __m256i *>(
                                                  kKeepMasks.data() + 8 * std::size_t(bits[x / 8]))));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), argb);
        }
        if (x < b.width) {
            row24(src, dst, x, b.width);
            if (bits)
                maskRow(bits, dst, x, b.width);
        }
    }
}

// Eight 32 bpp pixels at a time, premultiplied; returns every pixel ORed together.
__attribute__((target("avx2"))) std::uint32_t decode32Avx2(const Bitmap &b, const std::uint8_t *pixels,
                                                           const Rows &rows)
{
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    __m256i any = _mm256_setzero_si256();
    std::uint32_t seen = 0;
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rows[y];
        int x = 0;
        for (; x + 8 <= b.width; x += 8) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + 4 * std::size_t(x)));
            any = _mm256_or_si256(any, _mm256_and_si256(v, alphaBits));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + x), premultiplied8(v));
        }
        if (x < b.width)
            row32(src, dst, x, b.width, seen);
    }
    if (!_mm256_testz_si256(any, any))
        seen |= 0xFF000000u;
    return seen;
}
#endif

void decode24(const Bitmap &b, std::span<const std::uint8_t> colour, const std::uint8_t *mask, const Rows &rows)
{
#if defined(ORVANTO_CPU_DISPATCH)
    if (haveAvx2())
        return decode24Avx2(b, colour, mask, rows);
#endif
    for (int y = 0; y < b.height; ++y) {
        QRgb *dst = rows[y];
        row24(colour.data() + static_cast<std::size_t>(y) * b.stride, dst, 0, b.width);
        if (mask)
            maskRow(mask + static_cast<std::size_t>(y) * maskStride(b), dst, 0, b.width);
    }
}

// Every 32 bpp pixel premultiplied, four at a time where SSE2 is there; returns them all ORed.
std::uint32_t decode32Baseline(const Bitmap &b, const std::uint8_t *pixels, const Rows &rows)
{
    std::uint32_t seen = 0;
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rows[y];
        int x = 0;
#if defined(__SSE2__)
        const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        __m128i any = _mm_setzero_si128();
        for (; x + 4 <= b.width; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + 4 * std::size_t(x)));
            any = _mm_or_si128(any, _mm_and_si128(v, alphaBits));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), premultiplied4(v));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF)
            seen |= 0xFF000000u;
#endif
        row32(src, dst, x, b.width, seen);
    }
    return seen;
}

// 32 bpp BGRA as stored, premultiplied as if the alpha were real. Returns whether any pixel
// has alpha; when none has, the colours are written again, opaque, and the mask decides.
bool decode32(const Bitmap &b, const std::uint8_t *pixels, const Rows &rows)
{
    std::uint32_t seen = 0;
#if defined(ORVANTO_CPU_DISPATCH)
    if (haveAvx2())
        seen = decode32Avx2(b, pixels, rows);
    else
#endif
        seen = decode32Baseline(b, pixels, rows);
    if (seen >> 24)
        return true;
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rows[y];
        for (int x = 0; x < b.width; ++x)
            dst[x] = load32(src + 4 * std::size_t(x)) | 0xFF000000u;
    }
    return false;
}

// 16 and 32 bpp through bit masks (BI_BITFIELDS, and 16 bpp BI_RGB as 5-5-5).
bool decodeMasked(const Bitmap &b, const std::uint8_t *pixels, const Rows &rows)
{
    std::uint32_t masks[4] = {b.masks[0], b.masks[1], b.masks[2], b.masks[3]};
    if (b.compression == kRgb) { // only 16 bpp comes here
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
        masks[3] = 0;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    const bool wide = b.bpp == 32;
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
    if (masks[3]) {
        for (int y = 0; y < b.height && !anyAlpha; ++y) {
            const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
            for (int x = 0; x < b.width && !anyAlpha; ++x)
                anyAlpha = (pixelAt(src, x) & masks[3]) != 0;
        }
    }
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rows[y];
        for (int x = 0; x < b.width; ++x) {
            const std::uint32_t p = pixelAt(src, x);
            const int a = anyAlpha ? static_cast<int>(alpha(p)) : 255;
            dst[x] =
                qPremultiply(qRgba(static_cast<int>(red(p)), static_cast<int>(green(p)), static_cast<int>(blue(p)), a));
        }
    }
    return anyAlpha;
}

// What one entry will cost before it is decoded, from its header alone: the pixels it names
// and the bytes of entry data its decoder may read.
struct Cost {
    std::int64_t pixels = 0;
    std::int64_t bytes = 0;
};

// A bitmap entry whose header has been read, with the colour rows and mask it names.
struct BitmapEntry {
    Bitmap b;
    std::span<const std::uint8_t> colour;
    std::size_t maskOffset = 0;
    bool rle = false;
};

std::optional<BitmapEntry> readBitmapEntry(const ByteReader &in)
{
    BitmapEntry e;
    Bitmap &b = e.b;
    if (!readHeader(in, b))
        return std::nullopt;
    e.rle = b.compression == kRle8 || b.compression == kRle4;
    if (e.rle) {
        const ByteReader rest = in.from(b.pixelOffset);
        const bool sized = b.imageSize && rest.has(0, b.imageSize);
        e.colour = sized ? rest.bytes().first(b.imageSize) : rest.bytes();
        e.maskOffset = sized ? b.pixelOffset + b.imageSize : in.size();
        // No image needs more than four bytes a pixel, however it is run-length coded (a
        // move of nothing, repeated, would make any length): the rest is never read.
        const std::size_t most = std::size_t{4} * (std::size_t(b.width) + 1) * (std::size_t(b.height) + 1) + 16;
        e.colour = e.colour.first(std::min(e.colour.size(), most));
    } else {
        const auto xor_ = in.slice(b.pixelOffset, b.stride * static_cast<std::size_t>(b.height));
        if (!xor_)
            return std::nullopt; // colour rows cut short: nothing sound to show
        e.colour = *xor_;
        e.maskOffset = b.pixelOffset + e.colour.size();
    }
    return e;
}

Cost costOf(const BitmapEntry &e)
{
    const std::size_t mask = maskStride(e.b) * static_cast<std::size_t>(e.b.height);
    return {std::int64_t{e.b.width} * e.b.height, static_cast<std::int64_t>(e.b.pixelOffset + e.colour.size() + mask)};
}

std::optional<Picture::Entry> decodeBitmap(const ByteReader &in, const BitmapEntry &e)
{
    const Bitmap &b = e.b;
    QImage image(b.width, b.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;

    // A 32 bpp image with real alpha ignores its mask; every other image is cut out by it.
    // Writers that leave the mask out entirely get an opaque image.
    const auto maskBytes = in.slice(e.maskOffset, maskStride(b) * static_cast<std::size_t>(b.height));
    const std::uint8_t *mask = maskBytes ? maskBytes->data() : nullptr;

    const Rows rows(image);
    bool hasAlpha = false, masked = false;
    if (e.rle) {
        decodeRle(b, e.colour, rows);
    } else if (b.bpp <= 8) {
        decodeIndexed(b, e.colour.data(), rows);
    } else if (b.bpp == 24) {
        decode24(b, e.colour, mask, rows); // cuts each row out as it goes
        masked = true;
    } else if (b.bpp == 32 && b.compression == kRgb) {
        hasAlpha = decode32(b, e.colour.data(), rows);
    } else {
        hasAlpha = decodeMasked(b, e.colour.data(), rows);
    }
    if (!hasAlpha && !masked && mask)
        applyMask(b, mask, rows);
    return Picture::Entry{std::move(image), b.bpp, {}};
}

std::uint32_t bigEndian32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// How far into a PNG its chunks run, to the end of IEND (or of the bytes), which is what a
// decoder reads of it, and how many bytes of image data (IDAT) they hold.
struct PngExtent {
    std::size_t bytes = 0;
    std::size_t imageData = 0;
};

// Stops counting past `enough` bytes, which is all a caller needs to know then.
PngExtent pngExtent(std::span<const std::uint8_t> png, std::size_t enough)
{
    PngExtent extent;
    std::size_t at = 8;
    while (at + 8 <= png.size() && at <= enough) {
        const std::size_t length = bigEndian32(png.data() + at), next = at + 12 + length;
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0)
            extent.imageData += length;
        if (std::memcmp(png.data() + at + 4, "IEND", 4) == 0 || next >= png.size()) {
            extent.bytes = std::min(next, png.size());
            return extent;
        }
        at = next;
    }
    extent.bytes = std::min(at, png.size());
    return extent;
}

// Bytes of filtered rows the image data holds for this header, interlaced or not.
std::size_t pngRawSize(const PngDecoder::Header &h)
{
    const std::size_t bits = static_cast<std::size_t>(PngDecoder::bitsPerPixel(h));
    auto rows = [bits](std::size_t w, std::size_t hgt) { return w && hgt ? hgt * (1 + (w * bits + 7) / 8) : 0; };
    if (!h.interlace)
        return rows(h.width, h.height);
    // The seven passes of Adam7: start column and row, then column and row step.
    constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::size_t total = 0;
    for (const auto &p : kPasses) {
        const std::size_t w = h.width > std::size_t(p[0]) ? (h.width - p[0] + p[2] - 1) / p[2] : 0;
        const std::size_t hgt = h.height > std::size_t(p[1]) ? (h.height - p[1] + p[3] - 1) / p[3] : 0;
        total += rows(w, hgt);
    }
    return total;
}

std::optional<PngDecoder::Header> readPngHeader(const ByteReader &in)
{
    // IHDR comes first: check the size before anything is allocated.
    std::optional<PngDecoder::Header> header = PngDecoder::header(in.bytes());
    if (!header || header->width < 1 || header->height < 1 || header->width > IconDecoder::kMaxPngSide ||
        header->height > IconDecoder::kMaxPngSide)
        return std::nullopt;
    return header;
}

std::optional<Picture::Entry> decodePng(const ByteReader &in, const PngDecoder::Header &header)
{
    const int bitDepth = PngDecoder::bitsPerPixel(header);
    QImage image = PngDecoder::decode(in.bytes());
    if (image.isNull())
        return std::nullopt;
    return Picture::Entry{std::move(image), bitDepth, {}};
}

// What a file may still spend: pixels and bytes handed to decoders, pixels kept.
struct Budget {
    std::int64_t triedPixels = IconDecoder::kMaxTotalPixels;
    std::int64_t triedBytes = IconDecoder::kMaxTotalBytes;
    std::int64_t keptPixels = IconDecoder::kMaxTotalPixels;

    static std::int64_t counted(std::int64_t pixels) { return std::max(pixels, IconDecoder::kMinPixelsPerEntry); }
    bool allows(const Cost &cost) const
    {
        return counted(cost.pixels) <= triedPixels && cost.bytes <= triedBytes && counted(cost.pixels) <= keptPixels;
    }
    // Measuring or reading entry data; what is left never goes below nothing.
    void spendBytes(std::int64_t bytes, IconDecoder::Work &work)
    {
        triedBytes = std::max<std::int64_t>(triedBytes - bytes, 0);
        work.bytes += bytes;
    }
    void attempt(std::int64_t pixels, IconDecoder::Work &work)
    {
        triedPixels -= counted(pixels);
        ++work.attempts;
        work.pixels += pixels;
    }
    bool keeps(const QImage &image)
    {
        const std::int64_t pixels = counted(std::int64_t{image.width()} * image.height());
        if (pixels > keptPixels)
            return false;
        keptPixels -= pixels;
        return true;
    }
};

// What a PNG's image data may hold beyond twice its rows: the zlib wrapping, the blocks'
// headers, and room for a careless encoder's small images.
constexpr std::size_t kPngDataSlack = 4096;
// Image data beyond its rows and a little wrapping shows nothing but costs inflating: each
// such byte is charged as this many pixels tried, so that a file of many tiny pictures, each
// padded up to the limit above, pays for its padding.
constexpr std::size_t kPngDataWrapping = 256;
constexpr std::int64_t kPixelsPerSurplusByte = 16;

// One entry's image (nullopt when it is refused), decoded only when the budget allows it.
// Out of line, so that the pixel loops it holds are compiled apart from the directory walk:
// inlined into IconDecoder::decode, they get fewer registers, and GCC no longer unrolls the
// loops of packed pixels (a 1 bpp icon then takes half as long again).
Q_NEVER_INLINE std::optional<Picture::Entry> decodeEntry(const ByteReader &data, Budget &budget,
                                                         IconDecoder::Work &work)
{
    if (isPng(data.bytes())) {
        const std::optional<PngDecoder::Header> header = readPngHeader(data);
        if (!header)
            return std::nullopt;
        // Stop measuring once it is plain the entry cannot be paid for.
        const std::size_t enough = static_cast<std::size_t>(std::max<std::int64_t>(budget.triedBytes, 0));
        const PngExtent extent = pngExtent(data.bytes(), enough);
        const std::size_t raw = pngRawSize(*header);
        const std::size_t surplus =
            extent.imageData > raw + kPngDataWrapping ? extent.imageData - raw - kPngDataWrapping : 0;
        const Cost cost{std::int64_t{header->width} * header->height +
                            static_cast<std::int64_t>(surplus) * kPixelsPerSurplusByte,
                        static_cast<std::int64_t>(extent.bytes)};
        const bool affordable = budget.allows(cost);
        budget.spendBytes(cost.bytes, work); // measuring it was work too, whatever comes of it
        // Image data twice the size of the rows it holds, stored without compression, is
        // padding (empty deflate blocks, say) that costs far more to inflate than the picture
        // can show: no encoder writes it, so it is refused unread.
        if (!affordable || extent.imageData > 2 * raw + kPngDataSlack)
            return std::nullopt;
        budget.attempt(cost.pixels, work);
        return decodePng(data, *header);
    }
    const std::optional<BitmapEntry> bitmap = readBitmapEntry(data);
    if (!bitmap)
        return std::nullopt;
    const Cost cost = costOf(*bitmap);
    if (!budget.allows(cost)) // measured from the header alone: that cost nothing
        return std::nullopt;
    budget.spendBytes(cost.bytes, work);
    budget.attempt(cost.pixels, work);
    return decodeBitmap(data, *bitmap);
}

} // namespace

bool IconDecoder::recognises(std::span<const std::uint8_t> bytes) noexcept
{
    const ByteReader in(bytes);
    const auto type = in.u16(2);
    if (!type || (*type != kTypeIcon && *type != kTypeCursor))
        return false;
    // A non-zero reserved word is tolerated, as Windows tolerates it, unless the file is
    // plainly a bitmap file (whose size field can put a 1 or 2 there).
    return !startsWith(bytes, {'B', 'M'});
}

IconDecoder::Result IconDecoder::decode(std::span<const std::uint8_t> bytes)
{
    Result result;
    const ByteReader in(bytes);
    if (!recognises(bytes))
        return result;
    result.kind = *in.u16(2) == kTypeCursor ? Picture::Kind::Cursor : Picture::Kind::Icon;
    const std::optional<std::uint16_t> claimed = in.u16(4);
    if (!claimed)
        return result; // the file ends inside the count of its entries
    const std::size_t count = *claimed;
    // Room for the images an icon usually has, so that adding them moves none; a directory
    // claiming thousands of entries gets no more until they turn out to be there.
    constexpr std::size_t kUsualEntries = 16;
    result.images.reserve(std::min(count, kUsualEntries));
    Budget budget;
    const auto spent = [&budget] {
        return budget.keptPixels < kMinPixelsPerEntry || budget.triedPixels < kMinPixelsPerEntry ||
               budget.triedBytes <= 0;
    };
    // Every entry given to a decoder, by its offset and the size of its data: the same bytes
    // named again give the same image (or the same refusal) without decoding them again.
    std::map<std::pair<std::size_t, std::size_t>, std::optional<Picture::Entry>> seen;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kDirectoryHeader + i * kDirectoryEntry;
        if (!in.has(at, kDirectoryEntry))
            break; // the directory is cut short: the entries read so far stand
        if (spent())
            break; // no entry can be tried or kept any more
        const std::uint16_t hotX = *in.u16(at + 4), hotY = *in.u16(at + 6);
        const std::uint32_t declared = *in.u32(at + 8), offset = *in.u32(at + 12);
        if (offset >= in.size())
            continue;
        // The size field is often wrong; the data runs at most to the end of the file, and
        // each decoder takes only what its own header asks for.
        ByteReader data = in.from(offset);
        if (declared >= 8 && data.has(0, declared) && isPng(data.bytes()))
            data = ByteReader(data.bytes().first(declared));
        const auto key = std::pair{std::size_t{offset}, data.size()};
        auto found = seen.find(key);
        if (found == seen.end()) {
            std::optional<Picture::Entry> entry = decodeEntry(data, budget, result.work);
            found = seen.emplace(key, std::move(entry)).first;
        }
        if (!found->second || !budget.keeps(found->second->image))
            continue;
        Picture::Entry entry = *found->second; // a shared image: copies no pixels
        if (result.kind == Picture::Kind::Cursor)
            entry.hotSpot = QPoint(hotX, hotY);
        result.images.push_back(std::move(entry));
    }
    return result;
}

} // namespace pictures
