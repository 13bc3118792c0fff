// SPDX-License-Identifier: MIT
// Cutting rows out by their mask, eight pixels a byte.
#include "BitmapMask.h"

#include <algorithm>
#include <cstring>

namespace pictures {

void BitmapMask::cutRow(const std::uint8_t *bits, QRgb *row, int from, int width)
{
    // Masks come in runs: whole bytes of opaque or transparent pixels are the common case.
    const int whole = width / 8;
    for (int i = from / 8; i < whole; ++i) {
        const unsigned byte = bits[i];
        QRgb *eight = row + 8 * std::size_t(i);
        if (byte == 0)
            continue;
        if (byte == 0xFF) {
            std::memset(eight, 0, 8 * sizeof(QRgb));
            continue;
        }
#if defined(__SSE2__)
        const auto *keep = reinterpret_cast<const __m128i *>(kKeep.data() + 8 * std::size_t(byte));
        auto *out = reinterpret_cast<__m128i *>(eight);
        _mm_storeu_si128(out, _mm_and_si128(_mm_loadu_si128(out), _mm_load_si128(keep)));
        _mm_storeu_si128(out + 1, _mm_and_si128(_mm_loadu_si128(out + 1), _mm_load_si128(keep + 1)));
#else
        for (int k = 0; k < 8; ++k) // a set bit turns the keep-mask to zero
            eight[k] &= ((byte >> (7 - k)) & 1u) - 1u;
#endif
    }
    for (int x = std::max(whole * 8, from); x < width; ++x)
        row[x] &= ((bits[x >> 3] >> (7 - (x & 7))) & 1u) - 1u;
}

} // namespace pictures
