// SPDX-License-Identifier: MIT
// Bitmap headers: BITMAPCOREHEADER, BITMAPINFOHEADER and the headers that extend it up to
// BITMAPV5HEADER, with their bit masks and palette.
#include "BitmapHeader.h"

#include "IconDecoder.h"

#include <algorithm>

namespace pictures {

namespace {

constexpr std::uint32_t kCoreHeader = 12;
constexpr std::uint32_t kInfoHeader = 40;

// What a header says beyond the fields BitmapHeader keeps: the size as stored (the height counts
// the colour rows and the mask rows), how many colours the palette holds, and where it lies.
struct Fields {
    std::int64_t width = 0;
    std::int64_t doubledHeight = 0;
    std::uint32_t colorsUsed = 0; // 0: as many as the depth can index
    std::size_t masksInline = 0;  // bytes of bit masks between the header and the palette
    std::size_t imageSize = 0;    // biSizeImage: where the mask begins after run-length data
};

// BITMAPCOREHEADER: 16-bit fields, three-byte palette entries, no compression.
bool readCoreHeader(const ByteReader &in, BitmapHeader &b, Fields &f)
{
    const auto w = in.u16(4), h = in.u16(6), bpp = in.u16(10);
    if (!w || !h || !bpp)
        return false;
    f.width = *w;
    f.doubledHeight = *h;
    b.paletteEntry = 3;
    b.bpp = *bpp;
    return true;
}

bool isInfoHeader(std::uint32_t headerSize)
{
    return headerSize == kInfoHeader || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124;
}

// The bit masks of BI_BITFIELDS (red, green, blue) and BI_ALPHABITFIELDS (and alpha): after a
// plain info header; later headers hold them inside, as many as they have room for.
bool readMasks(const ByteReader &in, std::uint32_t headerSize, BitmapHeader &b, Fields &f)
{
    const std::size_t count = b.compression == BitmapHeader::kAlphaBitfields ? 4 : 3;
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
bool readInfoHeader(const ByteReader &in, std::uint32_t headerSize, BitmapHeader &b, Fields &f)
{
    const auto w = in.i32(4), h = in.i32(8);
    const auto bpp = in.u16(14);
    const auto compression = in.u32(16), sizeImage = in.u32(20), used = in.u32(32);
    if (!w || !h || !bpp || !compression || !sizeImage || !used)
        return false;
    f.width = *w;
    f.doubledHeight = *h;
    f.colorsUsed = *used;
    f.imageSize = *sizeImage;
    b.bpp = *bpp;
    b.compression = *compression;
    if (b.compression == BitmapHeader::kBitfields || b.compression == BitmapHeader::kAlphaBitfields)
        return readMasks(in, headerSize, b, f);
    return true;
}

// Whether Windows draws a bitmap of this size, depth and compression in an icon.
bool drawable(const BitmapHeader &b)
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
    const std::uint32_t c = b.compression;
    return c == BitmapHeader::kRgb ||
           ((c == BitmapHeader::kBitfields || c == BitmapHeader::kAlphaBitfields) && (b.bpp == 16 || b.bpp == 32)) ||
           (c == BitmapHeader::kRle8 && b.bpp == 8) || (c == BitmapHeader::kRle4 && b.bpp == 4);
}

// The palette, which must be there whole; any depth may carry one, but only images of up to
// 8 bpp draw with it. The pixels follow it.
bool placePalette(const ByteReader &in, std::size_t paletteOffset, const Fields &f, BitmapHeader &b)
{
    std::size_t colours = std::min<std::uint32_t>(f.colorsUsed, 256);
    if (!colours && b.bpp <= 8)
        colours = std::size_t{1} << b.bpp;
    if (!in.has(paletteOffset, colours * b.paletteEntry))
        return false;
    b.paletteOffset = paletteOffset;
    b.paletteColours = b.bpp <= 8 ? colours : 0;
    b.pixelOffset = paletteOffset + colours * b.paletteEntry;
    return true;
}

// Where the colour rows or run-length data lie, and the mask after them.
bool placePixels(const ByteReader &in, const Fields &f, BitmapHeader &b)
{
    b.stride = BitmapHeader::rowBytes(b.width, b.bpp);
    if (b.runLengths()) {
        const std::size_t rest = in.size() - b.pixelOffset;
        const bool sized = f.imageSize && f.imageSize <= rest;
        const std::size_t data = sized ? f.imageSize : rest;
        b.maskOffset = sized ? b.pixelOffset + f.imageSize : in.size();
        // No image needs more than four bytes a pixel, however it is run-length coded (a move
        // of nothing, repeated, would make any length): the rest is never read.
        const std::size_t most = std::size_t{4} * (std::size_t(b.width) + 1) * (std::size_t(b.height) + 1) + 16;
        b.colourBytes = std::min(data, most);
        return true;
    }
    b.colourBytes = b.stride * static_cast<std::size_t>(b.height);
    b.maskOffset = b.pixelOffset + b.colourBytes;
    return in.has(b.pixelOffset, b.colourBytes); // colour rows cut short: nothing sound to show
}

} // namespace

std::optional<BitmapHeader> BitmapHeader::read(const ByteReader &in)
{
    const auto headerSize = in.u32(0);
    if (!headerSize)
        return std::nullopt;
    BitmapHeader b;
    Fields f;
    if (*headerSize == kCoreHeader) {
        if (!readCoreHeader(in, b, f))
            return std::nullopt;
    } else if (!isInfoHeader(*headerSize) || !readInfoHeader(in, *headerSize, b, f)) {
        return std::nullopt;
    }
    // A top-down icon does not exist: a negative height is refused with the rest.
    b.width = static_cast<int>(std::clamp<std::int64_t>(f.width, 0, IconDecoder::kMaxSide + 1));
    b.height = static_cast<int>(std::clamp<std::int64_t>(f.doubledHeight / 2, 0, IconDecoder::kMaxSide + 1));
    if (!drawable(b) || !placePalette(in, *headerSize + f.masksInline, f, b) || !placePixels(in, f, b))
        return std::nullopt;
    return b;
}

} // namespace pictures
