// SPDX-License-Identifier: MIT
// What one picture file may cost to decode, whichever way it came in (the entries of an icon or
// cursor, or a plain PNG under an icon's name), charged as the work is done: the bytes of entry
// data read or measured, each chunk of a PNG walked, and the pixels handed to a decoder,
// whether they decode or not. One budget for the whole file, however many of its images are
// decoded and whenever they are.
#pragma once

#include <cstdint>

namespace pictures {

class WorkBudget {
public:
    // What has been spent so far.
    struct Work {
        int attempts = 0;        // images handed to a decoder
        std::int64_t pixels = 0; // the pixels their headers named, and what padding was charged as
        std::int64_t bytes = 0;  // entry data read or measured
        std::int64_t chunks = 0; // PNG chunks walked
    };

    // The images of one file handed to decoders together stay under this many pixels (16 MiB
    // of images): entries may share their bytes, so the file's size does not bound it.
    static constexpr std::int64_t kMaxPixels = std::int64_t{4} * 1024 * 1024;
    // Every image handed to a decoder counts as at least this many pixels, so that a file of
    // thousands of tiny images ends early too (after 1,024).
    static constexpr std::int64_t kMinPixelsPerImage = std::int64_t{64} * 64;
    // The entry data read, all together: as much as the largest pictures need stored without
    // compression (4 bytes a pixel and a little over).
    static constexpr std::int64_t kMaxBytes = std::int64_t{5} * kMaxPixels;
    // Walking a chunk costs about what reading this many bytes of its data costs, whatever its
    // length (its frame, its type, the calls that check and gather it): a file of a million
    // one-byte chunks pays for its walk as a file of 256 MiB would, and is refused once it has
    // cost what a file may; an encoder's chunks of 8 KiB pay 3% more than their bytes.
    static constexpr std::int64_t kBytesPerChunk = 256;

    // Whether an image of `pixels` (counted as at least kMinPixelsPerImage) and `bytes` may still
    // be handed to a decoder; asking spends nothing.
    bool affords(std::int64_t pixels, std::int64_t bytes = 0) const noexcept;

    // Entry data read or measured. False, with every byte left spent, when it is more than is
    // left: the work has gone as far as the file may take it.
    bool spendBytes(std::int64_t bytes) noexcept;

    // One PNG chunk of `length` bytes walked, its frame included: its bytes and its walk.
    bool spendChunk(std::int64_t length) noexcept;

    // An image of `pixels` handed to a decoder, charged at least kMinPixelsPerImage.
    void attempt(std::int64_t pixels) noexcept;

    // Whether nothing more can be tried at all.
    bool spent() const noexcept { return pixelsLeft_ < kMinPixelsPerImage || bytesLeft_ <= 0; }

    const Work &work() const noexcept { return work_; }

    static std::int64_t counted(std::int64_t pixels) noexcept
    {
        return pixels > kMinPixelsPerImage ? pixels : kMinPixelsPerImage;
    }

private:
    std::int64_t pixelsLeft_ = kMaxPixels;
    std::int64_t bytesLeft_ = kMaxBytes;
    Work work_;
};

} // namespace pictures
