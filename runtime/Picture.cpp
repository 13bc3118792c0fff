// SPDX-License-Identifier: MIT
// A picture as LoadPicture returns it: every image of an icon, cursor or bitmap file.
#include "Picture.h"

#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace forms {

namespace {
// Holds the images of one picture and picks among them by the longer side, so a 16 x 32 image
// counts as 32; bit depth settles ties.
int side(const Picture::Entry &entry)
{
    return std::max(entry.image.width(), entry.image.height());
}
} // namespace

Picture::Picture(Kind kind, std::vector<Entry> images) : kind_(kind), images_(std::move(images))
{
    // The two pickers rely on this: natural() calls front(), and bestForSquare() dereferences a
    // pointer that only an image can set.
    if (images_.empty())
        throw std::invalid_argument("a picture holds at least one image");
}

const Picture::Entry &Picture::bestForSquare(int devicePixels) const
{
    const Entry *best = nullptr;
    for (const Entry &candidate : images_) {
        if (!best) {
            best = &candidate;
            continue;
        }
        const int s = side(candidate), b = side(*best);
        const bool candidateFits = s >= devicePixels, bestFits = b >= devicePixels;
        // An image that is large enough beats one that is not. For 24 pixels and sides 16, 32 and
        // 48, 32 replaces 16, and 48 then loses as the larger fit.
        if (candidateFits != bestFits) {
            if (candidateFits)
                best = &candidate;
        } else if (s != b) {
            // Both fit: the smaller; neither fits: the larger.
            if (candidateFits ? s < b : s > b)
                best = &candidate;
        } else if (candidate.bitDepth > best->bitDepth) {
            best = &candidate;
        }
    }
    return *best;
}

const Picture::Entry &Picture::natural() const
{
    const Entry *best = &images_.front();
    for (const Entry &candidate : images_) {
        const int dc = std::abs(side(candidate) - 32), db = std::abs(side(*best) - 32);
        // Sides 24 and 40 are equally near to 32; the deeper wins, and at equal depth the earlier
        // stays.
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

} // namespace forms
