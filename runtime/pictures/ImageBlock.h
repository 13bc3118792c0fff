// SPDX-License-Identifier: MIT
// One block of image data in a picture file: an icon's or cursor's bitmap entry, a PNG entry,
// or a whole PNG file. Its header is read when the file is, so that its size and depth are
// known before it is decoded; decoding it later is charged to the file's budget.
#pragma once

#include "BitmapHeader.h"
#include "PngDecoder.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pictures {

class WorkBudget;

class ImageBlock {
public:
    // The block of `size` bytes at `offset` in `file`, a PNG (by its signature) or a bitmap;
    // nothing when its header is damaged or names an image too large to read.
    static std::optional<ImageBlock> read(std::span<const std::uint8_t> file, std::size_t offset, std::size_t size);

    QSize size() const noexcept { return size_; }
    int bitDepth() const noexcept { return bitDepth_; }

    // The image, premultiplied; null when it does not decode or costs more than `budget` has
    // left. A bitmap's cost is known from its header and paid before it is decoded; a PNG's is
    // paid as its decoder goes (PngDecoder). `file` is the one the block was read from.
    QImage decode(std::span<const std::uint8_t> file, WorkBudget &budget) const;

    static bool isPng(std::span<const std::uint8_t> bytes) noexcept;

private:
    std::size_t offset_ = 0;
    std::size_t bytes_ = 0;
    bool png_ = false;
    BitmapHeader bitmap_; // bitmaps only
    QSize size_;
    int bitDepth_ = 0;
};

} // namespace pictures
