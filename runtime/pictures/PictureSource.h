// SPDX-License-Identifier: MIT
// Where a picture's images come from when they are decoded on demand: the blocks of image data
// of one file, each decoded when a picture first needs it.
#pragma once

#include <QImage>

#include <cstddef>

namespace pictures {

class WorkBudget;

class PictureSource {
public:
    virtual ~PictureSource() = default;

    // The image of block `index`, premultiplied, decoded under `budget`, the budget of the whole
    // file; a null image when it does not decode or costs more than the budget has left.
    virtual QImage decode(std::size_t index, WorkBudget &budget) const = 0;
};

} // namespace pictures
