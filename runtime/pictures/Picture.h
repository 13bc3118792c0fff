// SPDX-License-Identifier: MIT
// A picture as LoadPicture returns it: the images of an icon, cursor or bitmap file. What the
// file says of each image (its size, depth and hot spot) is known at once; an image is decoded
// only when a consumer first asks for it, and then once: each consumer's image is chosen from
// those headers, and where the chosen one does not decode, the next by the same rule is taken.
//
// A picture never changes as anyone can see: the same questions always get the same images. It
// is meant for the GUI thread, which is the only one that draws pictures, but any thread may ask
// it anything at any time: the decoding behind its const members is guarded.
#pragma once

#include "WorkBudget.h"

#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace pictures {

class PictureSource;

class Picture {
public:
    enum class Kind { Icon, Cursor, Bitmap };

    struct Entry {
        QImage image;     // ARGB32 premultiplied
        int bitDepth = 0; // bits per pixel as stored in the file
        QPoint hotSpot;   // cursors only
    };

    // What the file says of one image before it is decoded.
    struct Header {
        QSize size;
        int bitDepth = 0;
        QPoint hotSpot;
        std::size_t data = 0; // the block of image data it names; entries may share one
    };

    // A picture of images decoded already (never empty).
    Picture(Kind kind, std::vector<Entry> images);

    // A picture whose images `source` decodes on demand, block `Header::data` for each, under one
    // budget for the whole file; the blocks are numbered in the order the headers first name
    // them. Null when no image decodes at all: the images that cost least
    // to decode (the fewest pixels, then the first listed) are tried first, until one does.
    // `spent`, when given, is what finding that out cost.
    static std::shared_ptr<const Picture> onDemand(Kind kind, std::vector<Header> headers,
                                                   std::shared_ptr<const PictureSource> source,
                                                   WorkBudget::Work *spent = nullptr);

    // What only onDemand() can make: a picture whose images are still to be decoded.
    class OnDemand {
        friend class Picture;
        OnDemand() = default;
    };
    Picture(OnDemand, Kind kind, std::vector<Header> headers, std::shared_ptr<const PictureSource> source);

    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;
    ~Picture();

    Kind kind() const noexcept { return kind_; }

    // The images the file names with a sound header, in file order.
    std::size_t size() const noexcept { return headers_.size(); }
    const Header &header(std::size_t index) const { return headers_.at(index); }
    // Image `index`, decoded if it is not yet; null when it does not decode.
    const Entry *image(std::size_t index) const;

    // The image to draw into a square of `devicePixels`: the one whose size is nearest
    // to it as a ratio (33 takes 32 over 48, 17 takes 16 over 24), as a program shows an
    // icon at a size; of two as near, the larger, then the deeper, then the first.
    const Entry &nearestForSquare(int devicePixels) const;

    // The image shown at natural size: the 32 x 32 one where there is one, else the
    // one nearest to it; of two as near, the deeper, then the first.
    const Entry &natural() const;

    // The images of an icon of this picture up to `largestSide` px: for each size of its images
    // up to that, the image nearestForSquare() gives for it; a picture with none that small
    // gives its smallest image (nearestForSquare(largestSide)) scaled smoothly down to fit.
    std::vector<QImage> iconImages(int largestSide) const;

    // Every image that decodes, in file order, as far as they hold WorkBudget::kMaxPixels
    // together (each counted as at least kMinPixelsPerImage): all of them are decoded.
    const std::vector<Entry> &everyImage() const;

    // Every image, as one icon that draws at any size (all of them decoded).
    QIcon toIcon() const;

    // How many times the block of data of image `index` has been handed to a decoder: 0 until
    // it is first needed, then 1 for good (an image that does not decode is not tried again).
    int decodes(std::size_t index) const;

    // What decoding has cost so far, in the file's budget.
    WorkBudget::Work work() const;

private:
    enum class State { Unknown, Decoded, Failed };
    // One block of image data: whether it has been decoded, and its image (the blocks of a
    // directory of thousands of entries make no image at all until one is decoded).
    struct Block {
        State state = State::Unknown;
        int decodes = 0;
        std::optional<QImage> image;
    };

    // The callers hold mutex_.
    const Entry *decodeLocked(std::size_t index) const;
    bool failed(std::size_t index) const { return slots_[headers_[index].data].block.state == State::Failed; }
    std::size_t nearestLocked(int devicePixels) const;
    std::size_t naturalLocked() const;

    Kind kind_;
    std::vector<Header> headers_; // never empty
    std::shared_ptr<const PictureSource> source_;

    mutable std::mutex mutex_;
    // Slot i holds image i's entry, made on first need, and block i's state: there are never
    // more blocks than images, and one allocation holds both.
    struct Slot {
        Block block;
        std::optional<Entry> entry;
    };
    mutable std::vector<Slot> slots_;
    std::size_t blocks_ = 0;
    mutable WorkBudget budget_;
    mutable std::vector<std::pair<int, std::size_t>> nearest_; // squares asked before, and their images
    mutable std::optional<std::size_t> natural_;
    mutable std::optional<std::vector<Entry>> every_;
};

using PicturePtr = std::shared_ptr<const Picture>;

} // namespace pictures
