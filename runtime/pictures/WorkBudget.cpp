// SPDX-License-Identifier: MIT
// One file's budget, charged as the work is done.
#include "WorkBudget.h"

namespace pictures {

// Keeps two shrinking allowances, pixels and bytes, beside a tally of work done. affords() only
// asks; attempt() subtracts unchecked, so pixelsLeft_ can fall below zero.
bool WorkBudget::affords(std::int64_t pixels, std::int64_t bytes) const noexcept
{
    return counted(pixels) <= pixelsLeft_ && bytes <= bytesLeft_;
}

bool WorkBudget::spendBytes(std::int64_t bytes) noexcept
{
    const bool paid = bytes <= bytesLeft_;
    // With 100 bytes left, a charge of 300 tallies 100 and returns false.
    const std::int64_t taken = paid ? bytes : bytesLeft_;
    bytesLeft_ -= taken;
    work_.bytes += taken;
    return paid;
}

bool WorkBudget::spendChunk(std::int64_t length) noexcept
{
    ++work_.chunks;
    if (kBytesPerChunk > bytesLeft_) {
        bytesLeft_ = 0;
        return false;
    }
    // The walk's charge is not added to work_.bytes.
    bytesLeft_ -= kBytesPerChunk;
    return spendBytes(length);
}

void WorkBudget::attempt(std::int64_t pixels) noexcept
{
    pixelsLeft_ -= counted(pixels);
    ++work_.attempts;
    work_.pixels += pixels;
}

} // namespace pictures
