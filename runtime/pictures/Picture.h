// SPDX-License-Identifier: MIT
// A picture as LoadPicture returns it: every image of an icon, cursor or bitmap file.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPoint>

#include <memory>
#include <vector>

namespace pictures {

class Picture {
public:
    enum class Kind { Icon, Cursor, Bitmap };

    struct Entry {
        QImage image;     // ARGB32 premultiplied
        int bitDepth = 0; // bits per pixel as stored in the file
        QPoint hotSpot;   // cursors only
    };

    Picture(Kind kind, std::vector<Entry> images);

    Kind kind() const noexcept { return kind_; }
    const std::vector<Entry> &images() const noexcept { return images_; }

    // The image to draw into a square of `devicePixels`: the one whose size is nearest
    // to it as a ratio (33 takes 32 over 48, 17 takes 16 over 24), as a program shows an
    // icon at a size; of two as near, the larger, then the deeper.
    const Entry &nearestForSquare(int devicePixels) const;

    // The image shown at natural size: the 32 x 32 one where there is one, else the
    // one nearest to it.
    const Entry &natural() const;

    // Every image, as one icon that draws at any size.
    QIcon toIcon() const;

private:
    Kind kind_;
    std::vector<Entry> images_; // never empty
};

using PicturePtr = std::shared_ptr<const Picture>;

} // namespace pictures
