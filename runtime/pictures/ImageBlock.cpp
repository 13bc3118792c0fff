// SPDX-License-Identifier: MIT
// One block of image data: its header, then its image on demand.
#include "ImageBlock.h"

#include "BitmapDecoder.h"
#include "PngFormat.h"
#include "WorkBudget.h"

namespace pictures {

bool ImageBlock::isPng(std::span<const std::uint8_t> bytes) noexcept
{
    return png::startsWithSignature(bytes);
}

std::optional<ImageBlock> ImageBlock::read(std::span<const std::uint8_t> file, std::size_t offset, std::size_t size)
{
    if (offset > file.size() || size > file.size() - offset)
        return std::nullopt;
    const std::span<const std::uint8_t> bytes = file.subspan(offset, size);
    ImageBlock block;
    block.offset_ = offset;
    block.bytes_ = size;
    if (isPng(bytes)) {
        // IHDR comes first: the size is known before anything is allocated.
        const std::optional<PngDecoder::Header> header = PngDecoder::header(bytes);
        if (!header || !PngDecoder::reads(*header))
            return std::nullopt;
        block.png_ = true;
        block.size_ = QSize(static_cast<int>(header->width), static_cast<int>(header->height));
        block.bitDepth_ = PngDecoder::bitsPerPixel(*header);
        return block;
    }
    const std::optional<BitmapHeader> bitmap = BitmapHeader::read(ByteReader(bytes));
    if (!bitmap)
        return std::nullopt;
    block.bitmap_ = *bitmap;
    block.size_ = QSize(bitmap->width, bitmap->height);
    block.bitDepth_ = bitmap->bpp;
    return block;
}

QImage ImageBlock::decode(std::span<const std::uint8_t> file, WorkBudget &budget) const
{
    const std::span<const std::uint8_t> bytes = file.subspan(offset_, bytes_);
    if (png_)
        return PngDecoder::decode(bytes, budget);
    if (!budget.affords(bitmap_.pixels(), bitmap_.bytes()))
        return {}; // measured from the header alone: that cost nothing
    budget.spendBytes(bitmap_.bytes());
    budget.attempt(bitmap_.pixels());
    return BitmapDecoder::decode(ByteReader(bytes), bitmap_);
}

} // namespace pictures
