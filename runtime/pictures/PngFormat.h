// SPDX-License-Identifier: MIT
// What the PNG format fixes, for every stage of the decoder: the signature, the colour types
// and their channels, chunk types, and fields stored high byte first.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pictures::png {

// Stateless helpers that turn stored bytes into integers and answer questions about the format.
// Only startsWithSignature checks a length; the field readers take a bare pointer, so their
// callers must make sure the bytes are there.
constexpr std::size_t kSignature = 8;

constexpr int kGrey = 0;
constexpr int kRgb = 2;
constexpr int kPalette = 3;
constexpr int kGreyAlpha = 4;
constexpr int kRgba = 6;

// Packs the name as be32 reads the same four bytes, so types compare as integers: "IHDR" gives
// 0x49484452. The array length rejects literals of other lengths.
constexpr std::uint32_t chunkType(const char (&name)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

constexpr std::uint32_t kIhdr = chunkType("IHDR");

inline std::uint32_t be32(const std::uint8_t *p)
{
    // Widened before shifting: a first byte of 0x80 or more would not fit a signed int after <<
    // 24.
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

inline std::uint32_t be16(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) << 8 | p[1];
}

inline bool startsWithSignature(std::span<const std::uint8_t> png)
{
    static constexpr std::array<std::uint8_t, kSignature> signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size test must come first, since std::equal reads eight bytes of `png` unchecked.
    return png.size() >= kSignature && std::equal(signature.begin(), signature.end(), png.begin());
}

inline int channelsOf(int colourType)
{
    switch (colourType) {
    case kRgb:
        return 3;
    case kGreyAlpha:
        return 2;
    case kRgba:
        return 4;
    // Grey, and palette with its one index a pixel; unknown types also land here, so 1 does not
    // prove the type valid.
    default:
        return 1;
    }
}

} // namespace pictures::png
