// SPDX-License-Identifier: MIT
// libFuzzer entry point: any bytes at all, as an icon or cursor file: read as LoadPicture reads
// it, then every image the program's windows ask of it (each decoded when first asked), then
// every image it holds.
#include "ShownImages.h"
#include "pictures/IconDecoder.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// Read the first and the last pixel: a wrong size shows up as a bad read.
std::uint32_t corners(const QImage &image)
{
    return image.pixel(0, 0) + image.pixel(image.width() - 1, image.height() - 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const pictures::PicturePtr picture =
        pictures::IconDecoder::read(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!picture)
        return 0;
    std::uint32_t sum = 0;
    for (const QImage &image : ShownImages::of(*picture))
        sum += corners(image);
    for (const pictures::Picture::Entry &entry : picture->everyImage())
        sum += corners(entry.image);
    volatile std::uint32_t sink = sum;
    (void)sink;
    return 0;
}
