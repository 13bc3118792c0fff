// SPDX-License-Identifier: MIT
// Reads icon (.ico) and cursor (.cur) files from bytes in memory: every entry of the
// directory, bitmap entries of every depth and compression Windows draws, and PNG entries of
// every kind through the program's own PngDecoder. A broken entry is left out; the sound ones
// are kept. The work one file can cause is bounded by what it could show, whether its entries
// decode or not.
#pragma once

#include "Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pictures {

class IconDecoder {
public:
    // What decoding one file cost: entries handed to a decoder and the pixels their headers
    // named, charged whether they decoded or not, and the bytes of entry data read or measured.
    struct Work {
        int attempts = 0;
        std::int64_t pixels = 0;
        std::int64_t bytes = 0;
    };

    struct Result {
        Picture::Kind kind = Picture::Kind::Icon;
        std::vector<Picture::Entry> images; // empty when no entry is sound
        Work work;
    };

    // No image wider or taller than these is allocated. A bitmap entry may be as large as
    // the directory can name (256 px). PNG entries up to 1024 px come from icons made for
    // other systems; that keeps one image under 4 MiB.
    static constexpr int kMaxSide = 256;
    static constexpr int kMaxPngSide = 1024;
    // Entries may share their bytes, so the file's size does not bound the pixels it can
    // ask for: all the images of one file together stay under this many pixels (16 MiB).
    static constexpr std::int64_t kMaxTotalPixels = std::int64_t{4} * 1024 * 1024;
    // Every entry handed to a decoder, and every image kept, counts as at least this many
    // pixels, so that a directory of thousands of tiny entries ends early too (after 1,024).
    static constexpr std::int64_t kMinPixelsPerEntry = std::int64_t{64} * 64;
    // The entries' data given to decoders, all together: as much as the largest pictures
    // need, stored without compression (4 bytes a pixel and a little over). Entries with the
    // same offset and size are decoded once and cost once.
    static constexpr std::int64_t kMaxTotalBytes = std::int64_t{5} * kMaxTotalPixels;

    // Whether the bytes begin like an icon or cursor file (and not like another format).
    static bool recognises(std::span<const std::uint8_t> bytes) noexcept;

    // Every sound image of the file; never throws for bad input.
    static Result decode(std::span<const std::uint8_t> bytes);
};

} // namespace pictures
