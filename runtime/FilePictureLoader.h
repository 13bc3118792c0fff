// SPDX-License-Identifier: MIT
// LoadPicture over the file system.
#pragma once

#include "PictureLoader.h"

namespace forms {

class FilePictureLoader final : public PictureLoader {
public:
    PicturePtr load(const QString &path) override;

    // The same read, for callers that are not LoadPicture (a window's own pictures).
    static PicturePtr read(const QString &path);
};

} // namespace forms
