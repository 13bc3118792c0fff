// SPDX-License-Identifier: MIT
// LoadPicture behind an interface, so tests can count and vary the reads.
#pragma once

#include "Picture.h"

#include <QString>

namespace pictures {

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // Reads the file once and returns its picture, which is never changed afterwards (so
    // bytes read before may give back a picture handed out before); throws RuntimeError
    // (53 missing, 481 no picture, ...) when it cannot.
    virtual PicturePtr load(const QString &path) = 0;
};

} // namespace pictures
