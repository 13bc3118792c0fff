// SPDX-License-Identifier: MIT
// The PNG decoder's loops over several pixels at once, one table for each instruction set the
// decoder has loops for, chosen once for the CPU the program runs on: SSE2 (every x86-64 CPU),
// and AVX2 where the CPU has it, which takes SSE2's loops where it has none of its own. An
// entry left empty has no faster loop than the stage's own; a table with every entry empty is
// what a CPU without SSE2 runs.
#pragma once

#include <QRgb>

#include <cstddef>
#include <cstdint>

namespace pictures {

struct PngKernels {
    // Bytes past the end of the last row that a loop may read (never write): the inflated rows
    // and every row buffer of the stages are followed by that many.
    static constexpr std::size_t kTailRoom = 32;
    // How many Paeth rows paethRows takes at once.
    static constexpr std::size_t kPaethRows = 4;

    // ---- Unfiltering, one row in place over the row above it (`prev`); `n` bytes of pixels
    // of `bpp` bytes.
    // The Up filter, for pixels of any size.
    void (*up)(std::uint8_t *row, const std::uint8_t *prev, std::size_t n) = nullptr;
    // Any filter, for pixels of 2, 3, 4, 6 or 8 bytes.
    void (*unfilter)(int filter, std::uint8_t *row, const std::uint8_t *prev, std::size_t n, std::size_t bpp) = nullptr;
    // The Paeth filter, for pixels of 3, 4, 6 or 8 bytes, where it is faster than `unfilter`.
    void (*paeth)(std::uint8_t *row, const std::uint8_t *prev, std::size_t n, std::size_t bpp) = nullptr;
    // Up to kPaethRows Paeth rows side by side, `pixels` pixels of 2, 3, 4, 6 or 8 bytes each,
    // the rows following each other; `above` is the finished row over rows[0].
    void (*paethRows)(std::uint8_t *const *rows, std::size_t count, const std::uint8_t *above, std::size_t pixels,
                      std::size_t bpp) = nullptr;

    // ---- Unfiltered rows of 8 and 16 bits a sample to premultiplied pixels. Each loop draws
    // whole groups of pixels from the first and returns how many it drew; the stage draws the
    // rest.
    // Indices through the table of their pixels, from pixel `from` on.
    int (*indexedRow)(const std::uint8_t *src, QRgb *dst, int from, int width, const QRgb *table) = nullptr;
    // Opaque grey.
    int (*greyRow)(const std::uint8_t *src, QRgb *dst, int width) = nullptr;
    int (*greyAlphaRow)(const std::uint8_t *src, QRgb *dst, int width) = nullptr;
    // Opaque RGB (no tRNS colour).
    int (*rgbRow)(const std::uint8_t *src, QRgb *dst, int width) = nullptr;
    int (*rgbaRow)(const std::uint8_t *src, QRgb *dst, int width) = nullptr;
    // 16-bit samples as stored to their nearest 8-bit values, one byte each.
    std::size_t (*narrowSamples)(const std::uint8_t *src, std::uint8_t *dst, std::size_t samples) = nullptr;
    // 16-bit grey+alpha and RGBA: premultiplied at 16 bits, then narrowed.
    std::uint32_t (*greyAlpha16Row)(const std::uint8_t *src, QRgb *dst, std::uint32_t width) = nullptr;
    std::uint32_t (*rgba16Row)(const std::uint8_t *src, QRgb *dst, std::uint32_t width) = nullptr;

    // The table for this CPU, chosen on first use. ORVANTO_BASELINE_PIXELS set in the
    // environment keeps to the loops every x86-64 CPU runs.
    static const PngKernels &chosen();

    // The tables themselves, each built only where the compiler has its instruction set.
    static PngKernels sse2(); // PngKernelsSse2.cpp
    static PngKernels avx2(); // PngKernelsAvx2.cpp, SSE2's with AVX2's own loops
};

} // namespace pictures
