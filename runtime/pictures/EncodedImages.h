// SPDX-License-Identifier: MIT
// The images of one picture file as its bytes hold them, each decoded when its picture first
// needs it: the file's bytes (shared, never changed) and the blocks of image data in them.
#pragma once

#include "ImageBlock.h"
#include "PictureSource.h"

#include <QByteArray>

#include <vector>

namespace pictures {

class EncodedImages final : public PictureSource {
public:
    EncodedImages(QByteArray file, std::vector<ImageBlock> blocks) : file_(std::move(file)), blocks_(std::move(blocks))
    {}

    QImage decode(std::size_t index, WorkBudget &budget) const override;

private:
    QByteArray file_;
    std::vector<ImageBlock> blocks_;
};

} // namespace pictures
