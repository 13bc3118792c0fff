// SPDX-License-Identifier: MIT
// The pixel loops of bitmap entries: the rows of one image, bottom row first as the file stores
// them, written from palette indices, run-length data, 24 and 32 bpp colours and bit fields.
// Where the CPU has AVX2, 24 and 32 bpp images go eight pixels at a time (BitmapRowsAvx2.cpp),
// a whole image a call: a call per row would cost more than the row on small icons.
#pragma once

#include "BitmapHeader.h"
#include "PixelKernels.h"

#include <QImage>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace pictures {

class BitmapRows {
public:
    // `image` is of the header's size; both must outlive this object.
    BitmapRows(const BitmapHeader &header, QImage &image)
        : b_(header), top_(image.bits()), bytesPerLine_(image.bytesPerLine()), height_(image.height())
    {}

    QRgb *operator[](int bottomUpRow) const
    {
        return reinterpret_cast<QRgb *>(top_ + (height_ - 1 - bottomUpRow) * bytesPerLine_);
    }

    // Palette images of 1, 2, 4 and 8 bpp through their 256 colours.
    void indexed(const std::uint8_t *pixels, const QRgb *palette) const;
    // RLE8 and RLE4 through their palette.
    void runLengths(std::span<const std::uint8_t> data, const QRgb *palette) const;
    // 24 bpp, each row cut out by the mask as it goes (when there is one).
    void rgb(std::span<const std::uint8_t> colour, const std::uint8_t *mask) const;
    // 32 bpp BGRA as stored, premultiplied as if the alpha were real. Returns whether any pixel
    // has alpha; when none has, the colours are written again, opaque, and the mask decides.
    bool bgra(const std::uint8_t *pixels) const;
    // 16 and 32 bpp through bit masks (BI_BITFIELDS, and 16 bpp BI_RGB as 5-5-5); returns
    // whether the image has alpha of its own.
    bool bitFields(const std::uint8_t *pixels) const;
    // Every row cut out by the mask.
    void cut(const std::uint8_t *mask) const;

private:
    // Four stored bytes as one little-endian word: B, G, R, A become QRgb's 0xAARRGGBB.
    static std::uint32_t load32(const std::uint8_t *p)
    {
        std::uint32_t v;
        std::memcpy(&v, p, sizeof v);
        if constexpr (std::endian::native == std::endian::big)
            v = __builtin_bswap32(v);
        return v;
    }
    // The colours of 24 bpp pixels `from` to the end of a row, one at a time.
    static void row24(const std::uint8_t *src, QRgb *dst, int from, int width)
    {
        for (int x = from; x < width; ++x) {
            const std::uint8_t *p = src + 3 * std::size_t(x);
            dst[x] = qRgb(p[2], p[1], p[0]);
        }
    }
    // 32 bpp pixels `from` to the end of a row, premultiplied, each ORed into `seen`.
    static void row32(const std::uint8_t *src, QRgb *dst, int from, int width, std::uint32_t &seen)
    {
        for (int x = from; x < width; ++x) {
            const std::uint32_t v = load32(src + 4 * std::size_t(x));
            seen |= v;
            dst[x] = pixels::premultiplied(v);
        }
    }

    template <int Bpp> void packed(const std::uint8_t *pixels, const QRgb *palette) const;
    std::uint32_t bgraBaseline(const std::uint8_t *pixels) const;
#if defined(ORVANTO_CPU_DISPATCH)
    void rgbAvx2(std::span<const std::uint8_t> colour, const std::uint8_t *mask) const;
    std::uint32_t bgraAvx2(const std::uint8_t *pixels) const;
#endif

    const BitmapHeader &b_;
    uchar *top_;
    qsizetype bytesPerLine_;
    int height_;
};

} // namespace pictures
