// SPDX-License-Identifier: MIT
// LoadPicture over the file system: icon and cursor files through our decoder, any other
// picture file (a PNG, BMP, GIF or JPEG under another name) through Qt's image reader.
#pragma once

#include "PictureLoader.h"

#include <cstdint>
#include <span>

namespace forms {

class FilePictureLoader final : public PictureLoader {
public:
    PicturePtr load(const QString &path) override;

    // The same read, for callers that are not LoadPicture (a window's own pictures, which
    // may be Qt resource paths beginning with ":/").
    static PicturePtr read(const QString &path);

    // The picture in a file's bytes; `path` only names the file in the error.
    static PicturePtr fromBytes(std::span<const std::uint8_t> bytes, const QString &path);

    // No picture file is this large: the largest icon the decoder would read whole is well
    // under it, so a larger (or sparse, multi-GiB) file is refused without reading it.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{64} * 1024 * 1024;
};

} // namespace forms
