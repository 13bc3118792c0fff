// SPDX-License-Identifier: MIT
// One bitmap entry of an icon or cursor decoded, its header read before (BitmapHeader): every
// depth and compression Windows draws in an icon, and the AND mask wherever Windows applies it
// (every depth below 32, and 32 bpp images with no alpha at all).
#pragma once

#include "BitmapHeader.h"
#include "ByteReader.h"

#include <QImage>

namespace pictures {

class BitmapDecoder {
public:
    // The image, premultiplied; null only when there is no memory for it. `entry` is the
    // entry's bytes that `header` was read from.
    static QImage decode(const ByteReader &entry, const BitmapHeader &header);
};

} // namespace pictures
