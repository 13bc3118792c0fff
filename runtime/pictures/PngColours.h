// SPDX-License-Identifier: MIT
// What a PNG's chunks before its image data say about its pixels: filled by PngChunks, read by
// the row loops.
#pragma once

#include <QRgb>

#include <array>
#include <cstddef>
#include <cstdint>

namespace pictures {

struct PngColours {
    // Grey and palette images: the premultiplied pixel of each byte value. An index past the
    // palette draws its first entry, at every depth: as Qt's reader draws it at 2, 4 and 8 bits
    // (at 1 bit, Qt's reader draws opaque white, a colour that is in no palette of the file).
    std::array<QRgb, 256> table{};
    std::size_t paletteSize = 0;
    bool transparentKey = false; // RGB, 8 bits: pixels of this colour are transparent
    std::uint8_t key[3] = {};
    // The tRNS samples as stored (grey, or red, green, blue), compared at the image's own depth.
    bool haveTransparency = false;
    std::uint32_t stored[3] = {};
};

} // namespace pictures
