// SPDX-License-Identifier: MIT
// Reads icon and cursor files from bytes in memory.
#include "IconDecoder.h"

#include "ByteReader.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

namespace forms {

namespace {

// Decodes the images of an icon or cursor file held in memory into premultiplied ARGB images. The
// directory is walked in order, and the signature at the start of an entry's data sends it to the
// PNG or the bitmap path. The bitmap path reads the header, decodes the colour rows by depth and
// compression, then cuts the image out with its one-bit mask unless the pixels carry alpha. All
// entries draw on one pixel budget, which is checked before pixels are allocated. An entry that
// cannot be decoded is left out and the walk goes on.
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
    // The largest value the channel holds once shifted down: the mask 0x03E0 gives shift 5 and max
    // 31.
    std::uint32_t max = 0;

    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        // An empty mask has no lowest bit: countr_zero would return 32, and shifting a 32-bit
        // value by that is undefined. With max left at 0 the channel reads as 0.
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        if (!max)
            return 0;
        // The product needs 64 bits when the mask is wide. Adding half of max rounds to nearest:
        // 16 out of 31 gives (4080 + 15) / 31 = 132, where plain division would give 131.
        const std::uint64_t v = (pixel & mask) >> shift;
        return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
    }
};

// One bitmap's layout after readHeader has checked it. The height counts the colour rows alone,
// and pixelOffset is measured from the start of this entry's data, not of the file.
struct Bitmap {
    int width = 0;
    int height = 0;
    int bpp = 0;
    std::uint32_t compression = kRgb;
    std::size_t pixelOffset = 0;
    std::size_t stride = 0;
    std::size_t imageSize = 0; // biSizeImage: where the mask begins after RLE data
    std::array<QRgb, 256> palette{};
    std::uint32_t masks[4] = {}; // red, green, blue, alpha
};

std::size_t rowBytes(std::int64_t width, int bpp)
{
    // Rows are padded to a multiple of four bytes: at 1 bpp, 17 pixels take (17 + 31) / 32 * 4 = 4
    // bytes and 33 pixels take 8.
    return static_cast<std::size_t>((width * bpp + 31) / 32 * 4);
}

// Reads the bitmap header and palette; nothing is allocated here, so a header asking for
// an absurd size costs nothing.
std::optional<Bitmap> readHeader(const ByteReader &in)
{
    const auto headerSize = in.u32(0);
    if (!headerSize)
        return std::nullopt;
    Bitmap b;
    std::int64_t width = 0, doubledHeight = 0;
    std::uint32_t colorsUsed = 0;
    // masksInline is the number of mask bytes that stand between the header and the palette; it
    // stays 0 when the header holds the masks itself.
    std::size_t paletteEntry = 4, masksInline = 0;
    if (*headerSize == kCoreHeader) {
        const auto w = in.u16(4), h = in.u16(6), bpp = in.u16(10);
        if (!w || !h || !bpp)
            return std::nullopt;
        width = *w;
        doubledHeight = *h;
        b.bpp = *bpp;
        // The old core header is followed by three-byte palette entries, without the fourth
        // padding byte of the later ones.
        paletteEntry = 3;
    } else if (*headerSize == kInfoHeader || *headerSize == 52 || *headerSize == 56 || *headerSize == 108 ||
               *headerSize == 124) {
        const auto w = in.i32(4), h = in.i32(8);
        const auto bpp = in.u16(14);
        const auto compression = in.u32(16), sizeImage = in.u32(20), used = in.u32(32);
        if (!w || !h || !bpp || !compression || !sizeImage || !used)
            return std::nullopt;
        width = *w;
        doubledHeight = *h;
        b.bpp = *bpp;
        b.compression = *compression;
        b.imageSize = *sizeImage;
        colorsUsed = *used;
        if (b.compression == kBitfields || b.compression == kAlphaBitfields) {
            // The masks follow a plain info header; later headers hold them inside.
            const std::size_t count = b.compression == kAlphaBitfields ? 4 : 3;
            // The header's length tells how many masks it has room for: 52 bytes give (52 - 40) /
            // 4 = 3 and 56 give 4, while 108 would give 17 and is capped at the four that exist.
            const std::size_t held =
                *headerSize == kInfoHeader ? count : std::min<std::size_t>(4, (*headerSize - kInfoHeader) / 4);
            if (*headerSize == kInfoHeader)
                masksInline = count * 4;
            for (std::size_t i = 0; i < held; ++i) {
                const auto m = in.u32(kInfoHeader + i * 4);
                if (!m)
                    return std::nullopt;
                b.masks[i] = *m;
            }
        }
    } else {
        return std::nullopt;
    }

    // The height counts the colour rows and the mask rows; a top-down icon does not exist.
    b.width = static_cast<int>(std::clamp<std::int64_t>(width, 0, IconDecoder::kMaxSide + 1));
    // Clamping to one past the limit before narrowing keeps a huge value from wrapping into the
    // valid range; the test below then refuses it. A stored height of 64 means 32 colour rows, and
    // a negative one becomes 0 and is refused.
    b.height = static_cast<int>(std::clamp<std::int64_t>(doubledHeight / 2, 0, IconDecoder::kMaxSide + 1));
    if (b.width < 1 || b.height < 1 || b.width > IconDecoder::kMaxSide || b.height > IconDecoder::kMaxSide)
        return std::nullopt;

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
        return std::nullopt;
    }
    // The decoders rely on these pairs: RLE only at its own depth, and bit masks only at 16 or 32
    // bpp, the two pixel widths decodeMasked can read.
    const bool valid =
        b.compression == kRgb ||
        ((b.compression == kBitfields || b.compression == kAlphaBitfields) && (b.bpp == 16 || b.bpp == 32)) ||
        (b.compression == kRle8 && b.bpp == 8) || (b.compression == kRle4 && b.bpp == 4);
    if (!valid)
        return std::nullopt;

    // The cap keeps the fill loop inside the 256-entry palette. A count of zero means a full
    // palette at 8 bpp or less, so 4 bpp gets 16 colours. Above 8 bpp a palette is not used, but
    // its bytes still have to be stepped over to reach the pixels.
    std::size_t colors = std::min<std::uint32_t>(colorsUsed, 256);
    if (!colors && b.bpp <= 8)
        colors = std::size_t{1} << b.bpp;
    const std::size_t paletteOffset = *headerSize + masksInline;
    if (!in.has(paletteOffset, colors * paletteEntry))
        return std::nullopt;
    if (b.bpp <= 8) {
        // Indices past a short palette draw black, as Windows draws them.
        b.palette.fill(kOpaqueBlack);
        // Palette entries are stored blue, green, red, hence the reversed indices.
        const std::uint8_t *p = in.data() + paletteOffset;
        for (std::size_t i = 0; i < colors; ++i, p += paletteEntry)
            b.palette[i] = qRgb(p[2], p[1], p[0]);
    }
    b.pixelOffset = paletteOffset + colors * paletteEntry;
    b.stride = rowBytes(b.width, b.bpp);
    return b;
}

// Expands RLE8/RLE4 data into one palette index per pixel, bottom row first. Pixels the
// data skips keep index 0; data that ends early leaves the rest so.
std::vector<std::uint8_t> expandRle(const Bitmap &b, std::span<const std::uint8_t> data)
{
    const std::size_t w = static_cast<std::size_t>(b.width), h = static_cast<std::size_t>(b.height);
    std::vector<std::uint8_t> indices(w * h, 0);
    const bool four = b.compression == kRle4;
    std::size_t pos = 0, x = 0, y = 0;
    // Pixels outside the bitmap are dropped, yet x still advances, so the position stays what the
    // data says it is until the next end of line.
    auto put = [&](std::uint8_t index) {
        if (x < w && y < h)
            indices[y * w + x] = index;
        ++x;
    };
    // Each command takes at least two bytes, so the loop ends with the data; it also ends once y
    // has passed the last row, since nothing after that could be drawn.
    while (pos + 2 <= data.size() && y < h) {
        const std::uint8_t count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count) {
            // Only the part of the run inside the row is drawn, and the rest is added to x in one
            // step. In a row of 16, a run of 12 from x = 10 draws 6 pixels and leaves x at 22.
            const std::size_t n = std::min<std::size_t>(count, x < w ? w - x : 0);
            // In RLE4 a run alternates between two colours, the high half of the byte first: 0x3A
            // draws 3, A, 3, A.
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
            // RLE4 packs two pixels to a byte, rounded up: 5 literal pixels take 3 bytes, and the
            // padding below moves pos on by 4. Without the padding every later command would be
            // read one byte off.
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

QRgb *rowOf(QImage &image, int bottomUpRow)
{
    return reinterpret_cast<QRgb *>(image.scanLine(image.height() - 1 - bottomUpRow));
}

void decodeIndexed(const Bitmap &b, const std::uint8_t *pixels, QImage &out)
{
    const int bpp = b.bpp;
    // Used for depths below 8: 4 bpp gives 2 pixels per byte and a value mask of 15, 1 bpp gives 8
    // and 1.
    const unsigned perByte = 8u / static_cast<unsigned>(bpp);
    const unsigned valueMask = (1u << bpp) - 1;
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rowOf(out, y);
        if (bpp == 8) {
            for (int x = 0; x < b.width; ++x)
                dst[x] = b.palette[src[x]];
            continue;
        }
        for (int x = 0; x < b.width; ++x) {
            const unsigned byte = src[static_cast<unsigned>(x) / perByte];
            // The leftmost pixel sits in the highest bits: at 4 bpp, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bpp, x = 0 shifts by 7.
            const unsigned shift = 8u - static_cast<unsigned>(bpp) * (static_cast<unsigned>(x) % perByte + 1);
            dst[x] = b.palette[(byte >> shift) & valueMask];
        }
    }
}

void decodeRle(const Bitmap &b, std::span<const std::uint8_t> data, QImage &out)
{
    // Expanding to indices first lets the data jump about freely; the palette is then applied to
    // every pixel, so skipped ones take colour 0.
    const std::vector<std::uint8_t> indices = expandRle(b, data);
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width);
        QRgb *dst = rowOf(out, y);
        for (int x = 0; x < b.width; ++x)
            dst[x] = b.palette[src[x]];
    }
}

void decode24(const Bitmap &b, const std::uint8_t *pixels, QImage &out)
{
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rowOf(out, y);
        for (int x = 0; x < b.width; ++x, src += 3)
            dst[x] = qRgb(src[2], src[1], src[0]);
    }
}

// 32 bpp BGRA as stored. Returns whether any pixel has alpha; when none has, the colours are
// written opaque and the mask decides.
bool decode32(const Bitmap &b, const std::uint8_t *pixels, QImage &out)
{
    bool anyAlpha = false;
    // The whole image is judged before any pixel is written, because a single non-zero alpha byte
    // changes how all the others are read: a zero then means transparent instead of unused.
    for (int y = 0; y < b.height && !anyAlpha; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        for (int x = 0; x < b.width; ++x)
            anyAlpha |= src[x * 4 + 3] != 0;
    }
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rowOf(out, y);
        if (anyAlpha) {
            // The image format holds premultiplied colours, so red 255 at alpha 128 must be stored
            // as 128.
            for (int x = 0; x < b.width; ++x, src += 4)
                dst[x] = qPremultiply(qRgba(src[2], src[1], src[0], src[3]));
        } else {
            for (int x = 0; x < b.width; ++x, src += 4)
                dst[x] = qRgb(src[2], src[1], src[0]);
        }
    }
    return anyAlpha;
}

// 16 and 32 bpp through bit masks (BI_BITFIELDS, and 16 bpp BI_RGB as 5-5-5).
bool decodeMasked(const Bitmap &b, const std::uint8_t *pixels, QImage &out)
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
    // Pixels are put together byte by byte, lowest first, so neither the alignment of the data nor
    // the byte order of the machine matters.
    auto pixelAt = [&](const std::uint8_t *src, int x) -> std::uint32_t {
        if (wide) {
            const std::uint8_t *p = src + x * 4;
            return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        }
        const std::uint8_t *p = src + x * 2;
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
    };
    bool anyAlpha = false;
    // An alpha mask alone proves nothing: if its bits are zero in every pixel, the image is
    // written opaque and the caller applies the one-bit mask, as in decode32.
    if (masks[3]) {
        for (int y = 0; y < b.height && !anyAlpha; ++y) {
            const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
            for (int x = 0; x < b.width && !anyAlpha; ++x)
                anyAlpha = (pixelAt(src, x) & masks[3]) != 0;
        }
    }
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = pixels + static_cast<std::size_t>(y) * b.stride;
        QRgb *dst = rowOf(out, y);
        for (int x = 0; x < b.width; ++x) {
            const std::uint32_t p = pixelAt(src, x);
            const int a = anyAlpha ? static_cast<int>(alpha(p)) : 255;
            dst[x] =
                qPremultiply(qRgba(static_cast<int>(red(p)), static_cast<int>(green(p)), static_cast<int>(blue(p)), a));
        }
    }
    return anyAlpha;
}

// Where a mask bit is set the pixel is transparent (Windows would show the screen through,
// or inverted where the colour is not black; an image can only show it through).
void applyMask(const Bitmap &b, const std::uint8_t *mask, QImage &out)
{
    // The mask has its own row length, always at 1 bpp; b.stride belongs to the colour rows. A
    // 32-pixel row takes 4 bytes here.
    const std::size_t stride = rowBytes(b.width, 1);
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t *src = mask + static_cast<std::size_t>(y) * stride;
        QRgb *dst = rowOf(out, y);
        // The highest bit is the leftmost pixel: x = 10 tests bit 0x20 of byte 1. Zero is
        // transparent black, the valid premultiplied form of an invisible pixel.
        for (int x = 0; x < b.width; ++x)
            if (src[x >> 3] & (0x80u >> (x & 7)))
                dst[x] = 0;
    }
}

std::optional<Picture::Entry> decodeBitmap(const ByteReader &in, std::int64_t &pixelBudget)
{
    const std::optional<Bitmap> header = readHeader(in);
    if (!header)
        return std::nullopt;
    const Bitmap &b = *header;
    const std::int64_t pixels = std::int64_t{b.width} * b.height;
    // An entry over the remaining budget is refused without being charged, so a smaller one later
    // in the file may still fit.
    if (pixels > pixelBudget)
        return std::nullopt;

    const bool rle = b.compression == kRle8 || b.compression == kRle4;
    std::span<const std::uint8_t> colour;
    std::size_t maskOffset = 0;
    if (rle) {
        const ByteReader rest = in.from(b.pixelOffset);
        // The length of RLE data does not follow from the image's size, so only the header's size
        // field can tell where the mask starts. If that is zero or runs past the data, everything
        // left is taken as colour and the mask offset is put at the end, which gives an opaque
        // image.
        const bool sized = b.imageSize && rest.has(0, b.imageSize);
        colour = sized ? rest.bytes().first(b.imageSize) : rest.bytes();
        maskOffset = sized ? b.pixelOffset + b.imageSize : in.size();
    } else {
        // Uncompressed rows have a known size, and the mask follows them directly: 32 x 32 at 4
        // bpp is 16 bytes * 32 rows = 512 bytes.
        const auto xor_ = in.slice(b.pixelOffset, b.stride * static_cast<std::size_t>(b.height));
        if (!xor_)
            return std::nullopt; // colour rows cut short: nothing sound to show
        colour = *xor_;
        maskOffset = b.pixelOffset + colour.size();
    }

    // A new QImage has uninitialised pixels, so every decoder below must write the full width and
    // height, even where the data held nothing.
    QImage image(b.width, b.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    pixelBudget -= pixels;

    bool hasAlpha = false;
    if (rle)
        decodeRle(b, colour, image);
    else if (b.bpp <= 8)
        decodeIndexed(b, colour.data(), image);
    else if (b.bpp == 24)
        decode24(b, colour.data(), image);
    else if (b.bpp == 32 && b.compression == kRgb)
        hasAlpha = decode32(b, colour.data(), image);
    else
        hasAlpha = decodeMasked(b, colour.data(), image);

    // A 32 bpp image with real alpha ignores its mask; every other image is cut out by it.
    // Writers that leave the mask out entirely get an opaque image.
    if (!hasAlpha) {
        const auto mask = in.slice(maskOffset, rowBytes(b.width, 1) * static_cast<std::size_t>(b.height));
        if (mask)
            applyMask(b, mask->data(), image);
    }
    return Picture::Entry{std::move(image), b.bpp, {}};
}

std::optional<Picture::Entry> decodePng(const ByteReader &in, std::int64_t &pixelBudget)
{
    // IHDR comes first: check the size before Qt's reader allocates anything.
    constexpr std::size_t kIhdr = 8;
    // The chunk length follows the eight-byte signature, the type stands at 12 and the fields at
    // 16. The ten bytes asked for cover width, height, bit depth and colour type.
    const auto length = in.u32(kIhdr), type = in.u32(kIhdr + 4);
    if (!length || !type || *type != 0x52444849u /* "IHDR" read little-endian */ || !in.has(kIhdr + 8, 10))
        return std::nullopt;
    const std::uint8_t *ihdr = in.data() + kIhdr + 8;
    // PNG stores its numbers highest byte first, while ByteReader reads them lowest first.
    auto bigEndian = [](const std::uint8_t *p) {
        return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
               static_cast<std::uint32_t>(p[2]) << 8 | p[3];
    };
    const std::uint32_t width = bigEndian(ihdr), height = bigEndian(ihdr + 4);
    if (width < 1 || height < 1 || width > IconDecoder::kMaxPngSide || height > IconDecoder::kMaxPngSide)
        return std::nullopt;
    const std::int64_t pixels = std::int64_t{width} * height;
    if (pixels > pixelBudget)
        return std::nullopt;
    const int bitsPerSample = ihdr[8];
    // Greyscale (0) and palette (3) images have one sample per pixel and keep this value. Colour
    // type 6 with 8 bits per sample gives 8 * 4 = 32 bits per pixel.
    int channels = 1;
    switch (ihdr[9]) {
    case 2:
        channels = 3;
        break;
    case 4:
        channels = 2;
        break;
    case 6:
        channels = 4;
        break;
    default:
        break;
    }

    QImage image;
    const auto size = static_cast<int>(std::min<std::size_t>(in.size(), std::size_t{INT32_MAX}));
    // The decoded size must match the header's, because the budget was checked against the header.
    if (!image.loadFromData(in.data(), size, "PNG") || image.size() != QSize(int(width), int(height)))
        return std::nullopt;
    pixelBudget -= pixels;
    return Picture::Entry{image.convertToFormat(QImage::Format_ARGB32_Premultiplied), bitsPerSample * channels, {}};
}

} // namespace

bool IconDecoder::recognises(std::span<const std::uint8_t> bytes) noexcept
{
    const ByteReader in(bytes);
    // The word at offset 2 tells the two kinds apart: 1 is an icon, 2 a cursor.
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
    const std::size_t count = *in.u16(4);
    // One budget for the whole file, passed by reference, so many entries pointing at the same
    // large image cannot each use the full amount.
    std::int64_t budget = kMaxTotalPixels;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kDirectoryHeader + i * kDirectoryEntry;
        // This covers all sixteen bytes of the entry, which is why the four fields below are read
        // without a test of their own.
        if (!in.has(at, kDirectoryEntry))
            break; // the directory is cut short: the entries read so far stand
        const std::uint16_t hotX = *in.u16(at + 4), hotY = *in.u16(at + 6);
        const std::uint32_t declared = *in.u32(at + 8), offset = *in.u32(at + 12);
        if (offset >= in.size())
            continue;
        // The size field is often wrong; the data runs at most to the end of the file, and
        // each decoder takes only what its own header asks for.
        ByteReader data = in.from(offset);
        // Only a PNG is cut to its declared size; a bitmap keeps everything up to the end of the
        // file. A size below 8 would cut into the signature and send the PNG to the bitmap path.
        if (declared >= 8 && data.has(0, declared) && isPng(data.bytes()))
            data = ByteReader(data.bytes().first(declared));
        std::optional<Picture::Entry> entry =
            isPng(data.bytes()) ? decodePng(data, budget) : decodeBitmap(data, budget);
        if (!entry)
            continue;
        // In an icon's directory the same two words hold the colour planes and the bit depth, so
        // they are a position only in a cursor.
        if (result.kind == Picture::Kind::Cursor)
            entry->hotSpot = QPoint(hotX, hotY);
        result.images.push_back(std::move(*entry));
    }
    return result;
}

} // namespace forms
