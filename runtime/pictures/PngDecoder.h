// SPDX-License-Identifier: MIT
// Reads PNG images on its own, over libdeflate, to the pixels Qt's PNG reader gives where it is
// right, premultiplied: every colour type and bit depth, interlaced or not. No PNG the program
// shows reaches Qt's or libpng's reader.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>

namespace pictures {

class WorkBudget;

class PngDecoder {
public:
    struct Header {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        int bitDepth = 0;
        int colourType = 0;
        int interlace = 0;
    };

    // No image wider or taller than this is read, whoever asks: the icon decoder's limit for
    // PNG entries, so that a header alone never makes it allocate more than a few MiB.
    static constexpr int kMaxSide = 1024;

    // The IHDR fields, when the bytes begin with the signature and the IHDR chunk's data.
    static std::optional<Header> header(std::span<const std::uint8_t> png) noexcept;

    // Bits a pixel holds: the sample depth times the channels.
    static int bitsPerPixel(const Header &header) noexcept;

    // Whether decode() can read an image with this header: a colour type and bit depth that
    // go together, a known interlace method, and a size from 1 to kMaxSide on each side.
    static bool reads(const Header &header) noexcept;

    // The image, premultiplied; a null image when the file is damaged: a chunk cut short or of
    // a type that is not four letters, a wrong CRC on a chunk the image needs (IEND's may be cut
    // off by the end of the file), fields that do not go together, image data that is broken
    // up or ends early, a filter that does not exist. Image data that runs over is read as far
    // as the image needs. Ancillary chunks change no pixel, as with Qt's reader, apart from tRNS.
    // Null too when the work costs more than `budget`, the budget of the whole file it belongs
    // to, has left: its size is paid before anything else, then each chunk as it is walked,
    // then any image data beyond the rows and their wrapping; image data more than twice the
    // size of its rows is padding no encoder writes, and refused before it is inflated.
    static QImage decode(std::span<const std::uint8_t> png, WorkBudget &budget);

    // The same, for a file that holds this image alone, under a budget of its own.
    static QImage decode(std::span<const std::uint8_t> png);
};

} // namespace pictures
