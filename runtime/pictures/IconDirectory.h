// SPDX-License-Identifier: MIT
// The directory of an icon or cursor file: each entry's place, its hot spot (cursors), and the
// header of the data it names, read without decoding any image. Entries that name the same
// bytes share one block of data, decoded once; an entry whose data is cut off or whose header is
// damaged is left out.
#pragma once

#include "ImageBlock.h"
#include "Picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pictures {

class IconDirectory {
public:
    // The directory of `file`, which IconDecoder::recognises().
    static IconDirectory read(std::span<const std::uint8_t> file);

    // At most this many blocks of data are read, sound or not: no file can show more images
    // than the budget allows, and a directory of thousands of entries ends early.
    static constexpr std::size_t kMaxBlocks =
        static_cast<std::size_t>(WorkBudget::kMaxPixels / WorkBudget::kMinPixelsPerImage);

    Picture::Kind kind = Picture::Kind::Icon;
    std::vector<Picture::Header> entries; // in file order, each naming one of `blocks`
    std::vector<ImageBlock> blocks;
};

} // namespace pictures
