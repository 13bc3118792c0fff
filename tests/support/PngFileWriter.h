// SPDX-License-Identifier: MIT
// Writes PNG files chunk by chunk from samples a test gives: every colour type and bit depth,
// interlaced or not, each row with the filter asked for, and the damage a decoder must meet.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <functional>
#include <vector>

namespace testing_support {

class PngFileWriter {
public:
    struct Image {
        int width = 7;
        int height = 5;
        int colourType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
        int bitDepth = 8;
        bool interlaced = false;
        std::vector<int> filters = {0};               // one per row, repeated; kAdaptive as writers choose
        QByteArray samples;                           // packed rows, top first, before filtering
        QByteArray beforeData;                        // chunks before IDAT (PLTE, tRNS, gAMA...)
        QByteArray afterData;                         // chunks between IDAT and IEND
        int idatPiece = 0;                            // cut the stream into chunks of this size (0: one chunk)
        std::function<void(QByteArray &)> rawEdit;    // changes the filtered rows before deflating
        std::function<void(QByteArray &)> streamEdit; // changes the zlib stream
        std::function<void(QByteArray &)> fileEdit;   // changes the finished file
        bool badIhdrCrc = false;
        bool badIdatCrc = false;
    };

    // The filter a writer like libpng picks for each row: the one whose bytes, taken as signed,
    // sum to the least.
    static constexpr int kAdaptive = -1;

    static QByteArray write(const Image &image);
    // One chunk: length, type, data and CRC (spoilt when `badCrc`).
    static QByteArray chunk(const char *type, const QByteArray &data, bool badCrc = false);
    static QByteArray zlib(const QByteArray &raw);
    static QByteArray be16s(std::initializer_list<unsigned> values);

    static int channels(int colourType);
    static std::size_t rowBytes(const Image &image, int width);
    // The value of sample `channel` of pixel (x, y), at the image's bit depth.
    static unsigned sample(const Image &image, int x, int y, int channel);
};

} // namespace testing_support
