// SPDX-License-Identifier: MIT
// The chunks of a PNG after its header, walked and checked to IEND: the palette and tRNS turned
// into the colours the rows are drawn with, and where the image data lies. Each chunk walked is
// charged to the file's budget as it is walked, and no record is kept of it: the image data is
// found again, checked and gathered by a second walk over its own run of chunks, once the first
// has shown that the picture is worth inflating.
#pragma once

#include "PngColours.h"
#include "PngDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pictures {

class WorkBudget;

class PngChunks {
public:
    // Walks every chunk after IHDR to IEND, checking lengths, order and the CRCs of the chunks
    // that change pixels but the image data's (imageData() checks those). False when the file is
    // damaged or its walk costs more than `budget` has left; an ancillary chunk with a wrong CRC
    // is left out, as libpng leaves it out. A file that ends inside IEND's CRC has lost nothing
    // the image needs, and is read.
    bool read(std::span<const std::uint8_t> png, const PngDecoder::Header &header, WorkBudget &budget);

    // Every pixel value of a grey or palette image, with its transparency, once read() is true.
    const PngColours &colours() const noexcept { return colours_; }

    // The bytes the IDAT chunks hold together, once read() is true (never 0 then).
    std::size_t imageDataBytes() const noexcept { return dataBytes_; }

    // The IDAT chunks' data as one zlib stream: the one chunk's own bytes, or the chunks'
    // gathered into `joined`. Empty when a chunk's CRC is wrong.
    std::span<const std::uint8_t> imageData(std::vector<std::uint8_t> &joined) const;

private:
    bool walk(const PngDecoder::Header &header, WorkBudget &budget);
    bool readPalette(const PngDecoder::Header &header, std::span<const std::uint8_t> d);
    void readTransparency(const PngDecoder::Header &header, std::span<const std::uint8_t> d);
    void fillTable(const PngDecoder::Header &header);

    std::span<const std::uint8_t> png_;
    PngColours colours_;
    bool havePalette_ = false;
    std::size_t firstData_ = 0; // where the first IDAT chunk begins
    std::size_t dataChunks_ = 0;
    std::size_t dataBytes_ = 0;
};

} // namespace pictures
