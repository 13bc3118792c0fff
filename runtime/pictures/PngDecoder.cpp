// SPDX-License-Identifier: MIT
// PNG images, in stages: the chunks walked and checked and their cost charged (PngChunks), the
// image data inflated in one call into a buffer of the size the header implies (PngInflater), then each row unfiltered
// (PngFilters) and turned into premultiplied pixels (PngRows and the rows of other depths) while
// it is still in the cache. The common kinds (8 bits a sample, not interlaced) go straight to
// the image; the others through a row of one of those kinds.
#include "PngDecoder.h"

#include "IconDecoder.h"
#include "PngChunks.h"
#include "PngFilters.h"
#include "PngFormat.h"
#include "PngInflater.h"
#include "PngKernels.h"
#include "PngPackedRows.h"
#include "PngPasses.h"
#include "PngRows.h"
#include "PngWideRows.h"
#include "WorkBudget.h"

#include <memory>
#include <optional>
#include <vector>

namespace pictures {

namespace {

using namespace png;

static_assert(PngDecoder::kMaxSide == IconDecoder::kMaxPngSide, "one limit for a PNG, alone or in an icon");

// What image data may hold beyond twice its rows: the zlib wrapping, the blocks' headers, and
// room for a careless encoder's small images.
constexpr std::size_t kDataSlack = 4096;
// Image data beyond its rows and a little wrapping shows nothing but costs inflating: each such
// byte is charged as this many pixels, so that a file of many tiny pictures, each padded up to
// the limit above, pays for its padding.
constexpr std::size_t kDataWrapping = 256;
constexpr std::int64_t kPixelsPerSurplusByte = 16;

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

// Non-interlaced 8-bit images: every row straight into the image, runs of Paeth rows side by
// side where the kernels can.
void decodeCommon(const PngDecoder::Header &h, const PngColours &colours, std::uint8_t *raw, QImage &image)
{
    const std::size_t bpp = static_cast<std::size_t>(channelsOf(h.colourType));
    const std::size_t rowBytes = bpp * h.width, stride = rowBytes + 1;
    const int width = static_cast<int>(h.width), height = static_cast<int>(h.height);
    const std::vector<std::uint8_t> zeros(rowBytes + PngKernels::kTailRoom, 0);
    const PngFilters filters(PngDecoder::bitsPerPixel(h));
    const PngRows rows(h.colourType, colours);
    const std::uint8_t *prev = zeros.data();
    uchar *top = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = 0; y < height;) {
        std::uint8_t *row = raw + static_cast<std::size_t>(y) * stride + 1;
        const std::size_t count =
            filters.unfilterNext(row, stride, static_cast<std::size_t>(height - y), prev, rowBytes);
        for (std::size_t k = 0; k < count; ++k)
            rows.draw(row + k * stride, reinterpret_cast<QRgb *>(top + (y + static_cast<int>(k)) * bytesPerLine),
                      width);
        prev = row + (count - 1) * stride;
        y += static_cast<int>(count);
    }
}

// Every other kind: every row of every pass, unfiltered in place, drawn as a row of its own kind
// and spread over the image's rows and columns where the image is interlaced.
void decodeRows(const PngDecoder::Header &h, const PngColours &colours, const PngPasses &passes, std::uint8_t *raw,
                QImage &image)
{
    const int bitsPerPixel = PngDecoder::bitsPerPixel(h);
    const std::vector<std::uint8_t> zeros(PngPasses::packedRowBytes(h.width, bitsPerPixel) + PngKernels::kTailRoom, 0);
    const PngFilters filters(bitsPerPixel);
    const std::unique_ptr<const PngPackedRows> packed =
        h.bitDepth < 8 ? std::make_unique<const PngPackedRows>(h.bitDepth, colours) : nullptr;
    const std::unique_ptr<PngWideRows> wide =
        h.bitDepth == 16 ? std::make_unique<PngWideRows>(h.colourType, colours, h.width) : nullptr;
    const PngRows rows(h.colourType, colours);
    std::vector<QRgb> spread(h.interlace ? h.width : 0);
    uchar *top = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    std::uint8_t *at = raw;
    for (const PngPasses::Pass &pass : passes) {
        const std::size_t rowBytes = passes.rowBytes(pass), stride = rowBytes + 1;
        auto draw = [&](std::uint32_t r, const std::uint8_t *row) {
            auto *line = reinterpret_cast<QRgb *>(top + qsizetype(pass.y0 + r * pass.dy) * bytesPerLine);
            QRgb *out = pass.dx == 1 ? line : spread.data();
            if (packed)
                packed->draw(row, out, pass.width);
            else if (wide)
                wide->draw(row, out, pass.width);
            else
                rows.draw(row, out, static_cast<int>(pass.width));
            if (pass.dx == 1)
                return;
            for (std::uint32_t i = 0; i < pass.width; ++i)
                line[pass.x0 + i * pass.dx] = spread[i];
        };
        const std::uint8_t *prev = zeros.data();
        for (std::uint32_t r = 0; r < pass.height;) {
            std::uint8_t *row = at + 1;
            const std::size_t count = filters.unfilterNext(row, stride, pass.height - r, prev, rowBytes);
            for (std::size_t k = 0; k < count; ++k)
                draw(r + static_cast<std::uint32_t>(k), row + k * stride);
            prev = row + (count - 1) * stride;
            at += count * stride;
            r += static_cast<std::uint32_t>(count);
        }
    }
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

QImage PngDecoder::decode(std::span<const std::uint8_t> png, WorkBudget &budget)
{
    // Everything the header says is checked before anything is allocated.
    const std::optional<Header> h = header(png);
    if (!h || !reads(*h) || be32(png.data() + kSignature) != 13)
        return {};
    const std::uint8_t *ihdr = png.data() + kSignature + 8;
    if (ihdr[10] != 0 || ihdr[11] != 0) // deflate and adaptive filtering are the only methods
        return {};
    const std::int64_t pixels = std::int64_t{h->width} * h->height;
    if (!budget.affords(pixels))
        return {}; // known from the header alone: that cost nothing

    PngChunks chunks;
    if (!chunks.read(png, *h, budget))
        return {};
    const PngPasses passes(*h);
    const std::size_t rows = passes.inflatedSize(), data = chunks.imageDataBytes();
    // Image data twice the size of the rows it holds, stored without compression, is padding
    // (empty deflate blocks, say) that costs far more to inflate than the picture can show: no
    // encoder writes it, so it is refused unread.
    if (data > 2 * rows + kDataSlack)
        return {};
    const std::size_t surplus = data > rows + kDataWrapping ? data - rows - kDataWrapping : 0;
    const std::int64_t charged = pixels + static_cast<std::int64_t>(surplus) * kPixelsPerSurplusByte;
    if (!budget.affords(charged))
        return {};
    budget.attempt(charged);

    QImage image(static_cast<int>(h->width), static_cast<int>(h->height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    std::vector<std::uint8_t> joined;
    const std::span<const std::uint8_t> stream = chunks.imageData(joined);
    if (stream.empty())
        return {};
    const PngInflater::Buffer raw = PngInflater::inflate(stream, rows);
    if (!raw || !PngFilters::known(passes, raw.get()))
        return {};
    if (h->bitDepth == 8 && h->interlace == 0)
        decodeCommon(*h, chunks.colours(), raw.get(), image);
    else
        decodeRows(*h, chunks.colours(), passes, raw.get(), image);
    return image;
}

QImage PngDecoder::decode(std::span<const std::uint8_t> png)
{
    WorkBudget budget;
    return decode(png, budget);
}

} // namespace pictures
