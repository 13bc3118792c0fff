// SPDX-License-Identifier: MIT
// Reads icon (.ico) and cursor (.cur) files from bytes in memory: every entry of the
// directory, bitmap entries of every depth and compression Windows draws, and PNG entries of
// every kind through the program's own PngDecoder. A broken entry is left out; the sound ones
// are kept. Only the headers are read at once (IconDirectory); each image is decoded when its
// picture first needs it, under one budget for the whole file (WorkBudget), so that the work a
// file can cause is bounded by what it shows, whether its entries decode or not.
#pragma once

#include "Picture.h"
#include "WorkBudget.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pictures {

class IconDecoder {
public:
    struct Result {
        Picture::Kind kind = Picture::Kind::Icon;
        std::vector<Picture::Entry> images; // empty when no entry is sound
        WorkBudget::Work work;
    };

    // No image wider or taller than these is allocated. A bitmap entry may be as large as
    // the directory can name (256 px). PNG entries up to 1024 px come from icons made for
    // other systems; that keeps one image under 4 MiB.
    static constexpr int kMaxSide = 256;
    static constexpr int kMaxPngSide = 1024;

    // Whether the bytes begin like an icon or cursor file (and not like another format).
    static bool recognises(std::span<const std::uint8_t> bytes) noexcept;

    // The file's picture, its images decoded on demand from `file`, which it keeps; null when
    // no image decodes (the cheapest are tried first, so that a small image that decodes spares
    // the large ones). `spent`, when given, is what finding that out cost. Never throws for bad
    // input.
    static PicturePtr read(const QByteArray &file, WorkBudget::Work *spent = nullptr);

    // Every sound image of the file, each decoded, as the picture's everyImage() gives them,
    // and what that cost; never throws for bad input.
    static Result decode(std::span<const std::uint8_t> bytes);
};

} // namespace pictures
