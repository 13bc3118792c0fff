// SPDX-License-Identifier: MIT
// The chunks: each one's frame checked, the CRCs of those that change pixels, the critical ones
// in the order the format asks, the ancillary ones read as Qt's reader reads them (tRNS) or
// passed over.
#include "PngChunks.h"

#include "PixelKernels.h"
#include "PngFormat.h"
#include "WorkBudget.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstddef>

namespace pictures {

namespace {

using namespace png;

constexpr std::size_t kChunkFrame = 12; // length, type, CRC
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

constexpr std::uint32_t kPlte = chunkType("PLTE");
constexpr std::uint32_t kIdat = chunkType("IDAT");
constexpr std::uint32_t kIend = chunkType("IEND");
constexpr std::uint32_t kTrns = chunkType("tRNS");

bool isCritical(std::uint32_t type)
{
    return (type & 0x20000000u) == 0; // the first letter in upper case
}

// A chunk type is four letters; any other byte means the reader has lost its place.
bool isChunkType(const std::uint8_t *t)
{
    auto letter = [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return letter(t[0]) && letter(t[1]) && letter(t[2]) && letter(t[3]);
}

// Whether the CRC after a chunk's type and `length` bytes of data is theirs.
bool sound(const std::uint8_t *typeAndData, std::uint32_t length)
{
    return static_cast<std::uint32_t>(libdeflate_crc32(0, typeAndData, length + 4)) == be32(typeAndData + 4 + length);
}

} // namespace

bool PngChunks::read(std::span<const std::uint8_t> png, const PngDecoder::Header &header, WorkBudget &budget)
{
    png_ = png;
    if (!walk(header, budget))
        return false;
    fillTable(header);
    return true;
}

bool PngChunks::walk(const PngDecoder::Header &header, WorkBudget &budget)
{
    std::size_t at = kSignature;
    bool idatEnded = false;
    for (bool first = true;; first = false) {
        const std::size_t left = png_.size() - at;
        if (left < 8)
            return false; // cut short before IEND
        const std::uint32_t length = be32(png_.data() + at), type = be32(png_.data() + at + 4);
        const std::uint8_t *typeAndData = png_.data() + at + 4;
        if (!isChunkType(typeAndData))
            return false;
        if (type == kIend && length == 0 && left < kChunkFrame)
            return !first && dataChunks_ > 0 && budget.spendChunk(static_cast<std::int64_t>(left));
        if (length > kMaxChunkLength || left < kChunkFrame || left - kChunkFrame < length)
            return false;
        if (!budget.spendChunk(std::int64_t{kChunkFrame} + length))
            return false; // the walk has cost what the file may spend
        const std::span<const std::uint8_t> d(typeAndData + 4, length);
        const std::size_t chunk = at;
        at += kChunkFrame + length;
        // Any other chunk, even one left out below, ends the run of image data.
        if (dataChunks_ > 0 && type != kIdat)
            idatEnded = true;
        if (first) {
            if (type != kIhdr || !sound(typeAndData, length))
                return false; // IHDR first, where the header came from, and sound
            continue;
        }
        switch (type) {
        case kIdat:
            // Its CRC is checked as the data is gathered, once the picture is known to be
            // worth it: a file refused for its size or its padding costs no pass over it.
            if (idatEnded || (header.colourType == kPalette && !havePalette_))
                return false;
            if (dataChunks_++ == 0)
                firstData_ = chunk;
            dataBytes_ += length;
            break;
        case kIend:
            return sound(typeAndData, length) && dataChunks_ > 0;
        case kPlte:
            if (!sound(typeAndData, length) || !readPalette(header, d))
                return false;
            break;
        case kTrns:
            if (sound(typeAndData, length))
                readTransparency(header, d);
            break;
        case kIhdr:
            return false; // IHDR only once
        default:
            // A critical chunk this reader does not know is an error whatever its CRC; an
            // ancillary one changes no pixel, sound or not, and is passed over unread.
            if (isCritical(type))
                return false;
            break;
        }
    }
}

std::span<const std::uint8_t> PngChunks::imageData(std::vector<std::uint8_t> &joined) const
{
    // The IDAT chunks follow one another: the first walk refused any other chunk between them.
    const std::uint8_t *at = png_.data() + firstData_;
    if (dataChunks_ == 1) {
        const std::uint32_t length = be32(at);
        return sound(at + 4, length) ? std::span<const std::uint8_t>(at + 8, length) : std::span<const std::uint8_t>();
    }
    // Most writers cut the stream into chunks of a few KiB; libdeflate takes it whole, so it is
    // gathered first (it is far smaller than the pixels).
    joined.clear();
    joined.reserve(dataBytes_);
    for (std::size_t i = 0; i < dataChunks_; ++i) {
        const std::uint32_t length = be32(at);
        if (!sound(at + 4, length))
            return {};
        joined.insert(joined.end(), at + 8, at + 8 + length);
        at += kChunkFrame + length;
    }
    return joined;
}

bool PngChunks::readPalette(const PngDecoder::Header &header, std::span<const std::uint8_t> d)
{
    if (havePalette_)
        return false; // a second palette is an error
    if (dataChunks_ > 0) {
        // After the image data: an error for a palette image (whose data needed it first, and
        // was refused without it); for any other, a suggestion for displays of few colours
        // that came too late to be one, passed over as libpng passes it over.
        return header.colourType != kPalette;
    }
    havePalette_ = true;
    if (header.colourType != kPalette)
        return true; // a suggestion for displays with few colours: no pixel changes
    if (d.empty() || d.size() % 3 || d.size() > std::size_t{3} * 256)
        return false;
    colours_.paletteSize = d.size() / 3;
    for (std::size_t i = 0; i < colours_.paletteSize; ++i)
        colours_.table[i] = qRgb(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
    return true;
}

// tRNS as Qt's reader takes it: one that does not fit the image is ignored, the first one
// that fits stands, and only one before the image data counts.
void PngChunks::readTransparency(const PngDecoder::Header &header, std::span<const std::uint8_t> d)
{
    if (colours_.haveTransparency || dataChunks_ > 0)
        return;
    if (header.colourType == kPalette) {
        if (!havePalette_ || d.empty() || d.size() > colours_.paletteSize)
            return;
        for (std::size_t i = 0; i < d.size(); ++i)
            colours_.table[i] =
                pixels::premultiplied((colours_.table[i] & 0x00FFFFFFu) | static_cast<QRgb>(d[i]) << 24);
    } else if (header.colourType == kGrey) {
        if (d.size() != 2)
            return;
        colours_.stored[0] = be16(d.data());
    } else if (header.colourType == kRgb) {
        if (d.size() != 6)
            return;
        for (std::size_t c = 0; c < 3; ++c)
            colours_.stored[c] = be16(d.data() + 2 * c);
        // At 8 bits only the low byte of each sample is compared, as libpng compares it.
        colours_.transparentKey = header.bitDepth == 8;
        colours_.key[0] = d[1];
        colours_.key[1] = d[3];
        colours_.key[2] = d[5];
    } else {
        return; // images with an alpha channel ignore tRNS
    }
    colours_.haveTransparency = true;
}

// The pixel of every byte value a palette or grey image of up to 8 bits can hold.
void PngChunks::fillTable(const PngDecoder::Header &header)
{
    if (header.colourType == kPalette) { // with its transparency, if it has any
        std::fill(colours_.table.begin() + static_cast<std::ptrdiff_t>(colours_.paletteSize), colours_.table.end(),
                  colours_.table[0]);
    } else if (header.colourType == kGrey && header.bitDepth <= 8) {
        // Each sample value, scaled to 8 bits; a tRNS grey past the depth's range matches none.
        const std::uint32_t values = 1u << header.bitDepth;
        for (std::uint32_t g = 0; g < values; ++g)
            colours_.table[g] = 0xFF000000u | (g * 255 / (values - 1)) * 0x010101u;
        if (colours_.haveTransparency && colours_.stored[0] < values)
            colours_.table[colours_.stored[0]] = 0;
    }
}

} // namespace pictures
