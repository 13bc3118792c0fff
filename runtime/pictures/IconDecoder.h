// SPDX-License-Identifier: MIT
// Reads icon (.ico) and cursor (.cur) files from bytes in memory: every entry of the
// directory, bitmap entries of every depth and compression Windows draws, and PNG entries of
// every kind through the program's own PngDecoder. A broken entry is left out; the sound ones
// are kept.
#pragma once

#include "Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace forms {

class IconDecoder {
public:
    struct Result {
        Picture::Kind kind = Picture::Kind::Icon;
        std::vector<Picture::Entry> images; // empty when no entry is sound
    };

    // No image wider or taller than these is allocated. A bitmap entry may be as large as
    // the directory can name (256 px). PNG entries up to 1024 px come from icons made for
    // other systems; that keeps one image under 4 MiB.
    static constexpr int kMaxSide = 256;
    static constexpr int kMaxPngSide = 1024;
    // Entries may share their bytes, so the file's size does not bound the pixels it can
    // ask for: all the images of one file together stay under this many pixels (16 MiB).
    static constexpr std::int64_t kMaxTotalPixels = std::int64_t{4} * 1024 * 1024;

    // Whether the bytes begin like an icon or cursor file (and not like another format).
    static bool recognises(std::span<const std::uint8_t> bytes) noexcept;

    // Every sound image of the file; never throws for bad input.
    static Result decode(std::span<const std::uint8_t> bytes);
};

} // namespace forms
