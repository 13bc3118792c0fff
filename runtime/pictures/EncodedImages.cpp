// SPDX-License-Identifier: MIT
// The images of one picture file, decoded on demand.
#include "EncodedImages.h"

namespace pictures {

QImage EncodedImages::decode(std::size_t index, WorkBudget &budget) const
{
    if (index >= blocks_.size())
        return {};
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t *>(file_.constData()),
                                             static_cast<std::size_t>(file_.size()));
    return blocks_[index].decode(file, budget);
}

} // namespace pictures
