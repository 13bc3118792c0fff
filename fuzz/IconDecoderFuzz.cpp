// SPDX-License-Identifier: MIT
// libFuzzer entry point: any bytes at all, as an icon or cursor file.
#include "pictures/IconDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const pictures::IconDecoder::Result result = pictures::IconDecoder::decode({data, size});
    // Read the first and the last pixel of each image: a wrong size shows up as a bad read.
    std::uint32_t sum = 0;
    for (const pictures::Picture::Entry &entry : result.images)
        sum += entry.image.pixel(0, 0) + entry.image.pixel(entry.image.width() - 1, entry.image.height() - 1);
    volatile std::uint32_t sink = sum;
    (void)sink;
    return 0;
}
