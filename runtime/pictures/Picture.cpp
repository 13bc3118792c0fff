// SPDX-License-Identifier: MIT
// A picture as LoadPicture returns it: every image of an icon, cursor or bitmap file.
#include "Picture.h"

#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace pictures {

namespace {
int side(const Picture::Entry &entry)
{
    return std::max(entry.image.width(), entry.image.height());
}
} // namespace

Picture::Picture(Kind kind, std::vector<Entry> images) : kind_(kind), images_(std::move(images))
{
    if (images_.empty())
        throw std::invalid_argument("a picture holds at least one image");
}

const Picture::Entry &Picture::nearestForSquare(int devicePixels) const
{
    const qint64 d = std::max(devicePixels, 1);
    // How far a side is from the square, as the ratio larger / smaller, kept as a fraction.
    const auto farness = [d](const Entry &entry) {
        const qint64 s = std::max(side(entry), 1);
        return std::pair{std::max(s, d), std::min(s, d)};
    };
    const Entry *best = &images_.front();
    for (const Entry &candidate : images_) {
        const auto [cn, cd] = farness(candidate);
        const auto [bn, bd] = farness(*best);
        const qint64 c = cn * bd, b = bn * cd; // cn/cd against bn/bd
        const int s = side(candidate), bs = side(*best);
        if (c < b || (c == b && (s > bs || (s == bs && candidate.bitDepth > best->bitDepth))))
            best = &candidate;
    }
    return *best;
}

const Picture::Entry &Picture::natural() const
{
    const Entry *best = &images_.front();
    for (const Entry &candidate : images_) {
        const int dc = std::abs(side(candidate) - 32), db = std::abs(side(*best) - 32);
        if (dc < db || (dc == db && candidate.bitDepth > best->bitDepth))
            best = &candidate;
    }
    return *best;
}

QIcon Picture::toIcon() const
{
    QIcon icon;
    for (const Entry &entry : images_)
        icon.addPixmap(QPixmap::fromImage(entry.image));
    return icon;
}

} // namespace pictures
