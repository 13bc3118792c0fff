// SPDX-License-Identifier: MIT
// The chunks of a PNG after its header, walked and checked to IEND: the palette and tRNS turned
// into the colours the rows are drawn with, and where the image data lies.
#pragma once

#include "PngColours.h"
#include "PngDecoder.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pictures {

class PngChunks {
public:
    // Walks every chunk after IHDR to IEND, checking lengths and CRCs. False when the file is
    // damaged; an ancillary chunk with a wrong CRC is left out, as libpng leaves it out. A file
    // that ends inside IEND's CRC has lost nothing the image needs, and is read.
    bool read(std::span<const std::uint8_t> png, const PngDecoder::Header &header);

    // Every pixel value of a grey or palette image, with its transparency, once read() is true.
    const PngColours &colours() const noexcept { return colours_; }

    // The IDAT chunks' data, in order: one zlib stream cut into pieces. Never empty once read()
    // is true.
    const std::vector<std::span<const std::uint8_t>> &imageData() const noexcept { return data_; }

private:
    bool walk(std::span<const std::uint8_t> png, const PngDecoder::Header &header);
    bool readPalette(const PngDecoder::Header &header, std::span<const std::uint8_t> d);
    void readTransparency(const PngDecoder::Header &header, std::span<const std::uint8_t> d);
    void fillTable(const PngDecoder::Header &header);

    PngColours colours_;
    bool havePalette_ = false;
    std::vector<std::span<const std::uint8_t>> data_;
};

} // namespace pictures
