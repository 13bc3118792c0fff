// SPDX-License-Identifier: MIT
// Icon files made to cost a decoder as much work as they can: many directory entries naming
// the same large broken PNG, PNG streams padded with empty blocks or inflating far past their
// image. The tests, the benchmarks and the fuzz seeds all use these same files.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class HostileIcons {
public:
    struct File {
        std::string name;
        QByteArray bytes;
        int minImages = 0; // what the file can show at most and at least
        int maxImages = 0;
        int attempts = 0;      // entries a decoder needs to try: the rest are the same bytes again
        bool bytesOnce = true; // no byte of it needs reading twice
    };

    // Full: as large as the kinds seen in the wild (up to a few MiB). Seed: the same kinds made
    // small enough to keep in a fuzz corpus.
    enum class Size { Full, Seed };
    static std::vector<File> all(Size size);

    // A PNG of `width` x `height` (8-bit RGBA) whose rows are all zero, with filter 0 on every
    // row but the last, which has `lastFilter`.
    static QByteArray blankPng(int width, int height, int lastFilter);
    // A 1 x 1 RGBA PNG whose zlib stream begins with `padding` bytes of empty stored blocks.
    static QByteArray paddedPng(int padding);
    // A 16-bit RGBA PNG of `side` x `side` whose image data inflates to `inflated` zero bytes.
    static QByteArray deepBomb(int side, std::int64_t inflated);
    // An icon file of `count` directory entries all naming the same data; with `shrinking`,
    // each entry's size is one byte less than the one before, so no two entries are alike.
    static QByteArray sameEntry(const QByteArray &data, int count, bool shrinking = false);
    static QByteArray chunk(const char *type, const QByteArray &data);
};

} // namespace testing_support
