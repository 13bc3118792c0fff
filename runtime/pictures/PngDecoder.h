// SPDX-License-Identifier: MIT
// Reads the PNG images that icons carry in their usual kinds (8 bits a sample, not interlaced:
// grey, grey with alpha, RGB, RGBA, palette) on its own, over libdeflate, to the very pixels
// Qt's PNG reader gives, premultiplied. Every other kind is left to Qt's reader.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>

namespace forms {

class PngDecoder {
public:
    struct Header {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        int bitDepth = 0;
        int colourType = 0;
        int interlace = 0;
    };

    // The IHDR fields, when the bytes begin with the signature and the IHDR chunk's data.
    static std::optional<Header> header(std::span<const std::uint8_t> png) noexcept;

    // Bits a pixel holds: the sample depth times the channels.
    static int bitsPerPixel(const Header &header) noexcept;

    // Whether decode() reads this kind of image itself.
    static bool reads(const Header &header) noexcept;

    // The image of a PNG whose header reads() takes, premultiplied; a null image when the
    // file is damaged: a chunk cut short, a wrong CRC on a chunk the image needs, fields that
    // do not go together, image data that ends early or runs over, a filter that does not
    // exist. Ancillary chunks change no pixel, as with Qt's reader, apart from tRNS.
    static QImage decode(std::span<const std::uint8_t> png);
};

} // namespace forms
