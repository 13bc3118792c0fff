// SPDX-License-Identifier: MIT
// Picture files made to cost a decoder as much work as they can: many directory entries naming
// the same large broken PNG, PNG streams padded with empty blocks, inflating far past their
// image or cut into a chunk a byte, the costliest pictures the decoder takes, and PNGs of these
// kinds under an icon's name. Each comes with its clean twin: the same directory, its data what
// an encoder writes for the images its headers name, so that what a hostile file costs can be
// set against what a sound file of the same images costs. The tests, the benchmarks and the
// fuzz seeds all use these same files.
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
        int minImages = 0; // the images the file holds (all of them decoded), at most and at least
        int maxImages = 0;
        int attempts = 0;      // entries a decoder needs to try: the rest are the same bytes again
        bool bytesOnce = true; // no byte of it needs reading twice
        bool plain = false;    // a PNG under an icon's name, not an icon
        int shownAttempts = 0; // images tried when it is chosen and shown (none when refused unread)
        QByteArray clean;      // its twin, as an encoder would have written it
    };

    // Full: as large as the kinds seen in the wild (up to 64 MB). Seed: the same kinds made
    // small enough to keep in a fuzz corpus. Made once a process: the large ones take a while.
    enum class Size { Full, Seed };
    static const std::vector<File> &all(Size size);

    // A PNG of `width` x `height` (8-bit RGBA) whose rows are all zero, with filter 0 on every
    // row but the last, which has `lastFilter`.
    static QByteArray blankPng(int width, int height, int lastFilter);
    // A 1 x 1 RGBA PNG whose zlib stream begins with `padding` bytes of empty stored blocks.
    static QByteArray paddedPng(int padding);
    // The same pixel, stored as an encoder stores it.
    static QByteArray onePixelPng();
    // A `side` px 16-bit RGBA picture, interlaced, Paeth on every row and nearly every pixel
    // neither clear nor opaque (the costliest picture the decoder takes, inflating to about
    // 1.3 bytes of stream a pixel), in IDAT chunks of 8 KiB as encoders write them.
    static QByteArray noisyPng(int side, std::uint32_t seed);
    // The same PNG with its image data cut into one-byte IDAT chunks.
    static QByteArray oneByteChunks(const QByteArray &png);
    // A 16-bit RGBA PNG of `side` x `side` whose image data inflates to `inflated` zero bytes.
    static QByteArray deepBomb(int side, std::int64_t inflated);
    // An icon file of `count` directory entries all naming the same data; with `shrinking`,
    // each entry's size is one byte less than the one before, so no two entries are alike.
    static QByteArray sameEntry(const QByteArray &data, int count, bool shrinking = false);
    static QByteArray chunk(const char *type, const QByteArray &data);
    // A one-entry icon file of `png`.
    static QByteArray iconOf(const QByteArray &png);
};

} // namespace testing_support
