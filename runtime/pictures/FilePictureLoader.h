// SPDX-License-Identifier: MIT
// LoadPicture over the file system: icon and cursor files through our decoder, a PNG under an
// icon's name through our PNG decoder under the same budget and rules as a PNG entry, any other
// picture file (a BMP, GIF or JPEG under another name) through Qt's image reader.
#pragma once

#include "PictureLoader.h"

#include <QByteArray>

#include <cstdint>
#include <span>

namespace pictures {

class FilePictureLoader final : public PictureLoader {
public:
    // Reads the file every time; bytes equal to those of the picture it decoded last (the
    // same length and the same bytes, all compared) give that same picture again, which
    // nobody can change, and bytes equal to those it refused last are refused again, without
    // decoding either again. Bytes of the length of those known are compared as they are read,
    // a block at a time, so that reading a file again holds no second copy of it. A read that
    // fails throws, and never gives an older picture.
    PicturePtr load(const QString &path) override;

    // How many times load() has decoded bytes (rather than known them from before).
    int decodes() const noexcept { return decodes_; }

    // The same read, for callers that are not LoadPicture (a window's own pictures, which
    // may be Qt resource paths beginning with ":/").
    static PicturePtr read(const QString &path);

    // The picture in a file's bytes, which it keeps (shared) to decode its images when they are
    // first needed; `path` only names the file in the error (481 when no image decodes).
    static PicturePtr fromBytes(const QByteArray &bytes, const QString &path);
    // The same from bytes held elsewhere, copied.
    static PicturePtr fromBytes(std::span<const std::uint8_t> bytes, const QString &path);

    // No picture file is this large: the largest icon the decoder would read whole is well
    // under it, so a larger (or sparse, multi-GiB) file is refused without reading it.
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{64} * 1024 * 1024;

private:
    QByteArray lastBytes_; // what `last_` was decoded from
    PicturePtr last_;
    QByteArray refusedBytes_; // the last bytes that held no picture
    bool refused_ = false;
    int decodes_ = 0;
};

} // namespace pictures
