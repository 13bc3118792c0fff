// SPDX-License-Identifier: MIT
// libFuzzer entry point: any bytes after a PNG file's signature, read as a picture file is
// read, as LoadPicture reads a plain PNG that carries an icon's name, then every image the
// program's windows ask of it.
#include "ShownImages.h"
#include "base/RuntimeError.h"
#include "pictures/FilePictureLoader.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Bytes of any other kind go to the icon target or to Qt's own image readers: not kept.
    constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), data))
        return -1;
    try {
        const pictures::PicturePtr picture =
            pictures::FilePictureLoader::fromBytes({data, size}, QStringLiteral("fuzz.ico"));
        // Read the first and the last pixel of each image: a wrong size shows up as a bad read.
        std::uint32_t sum = 0;
        for (const QImage &image : ShownImages::of(*picture))
            sum += image.pixel(0, 0) + image.pixel(image.width() - 1, image.height() - 1);
        volatile std::uint32_t sink = sum;
        (void)sink;
    } catch (const base::RuntimeError &) {
        // Refused as an invalid picture, as it should be.
    }
    return 0;
}
