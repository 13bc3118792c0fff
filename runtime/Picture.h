// SPDX-License-Identifier: MIT
// A picture as LoadPicture returns it: every image of an icon, cursor or bitmap file.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPoint>

#include <memory>
#include <vector>

namespace forms {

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

    // The image to draw into a square of `devicePixels`: the smallest at least that
    // large, else the largest; among equal sizes the deepest.
    const Entry &bestForSquare(int devicePixels) const;

    // The image shown at natural size: the 32 x 32 one where there is one, else the
    // one nearest to it.
    const Entry &natural() const;

    // Every image, for a window icon.
    QIcon toIcon() const;

private:
    Kind kind_;
    std::vector<Entry> images_; // never empty
};

using PicturePtr = std::shared_ptr<const Picture>;

} // namespace forms
