// SPDX-License-Identifier: MIT
// A picture as LoadPicture returns it: each image chosen from the headers, decoded on first need.
#include "Picture.h"

#include "PictureSource.h"

#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace pictures {

namespace {

int sideOf(QSize size)
{
    return std::max(size.width(), size.height());
}

// Squares asked of one picture are few (the previews' sizes, the window icon's): more than
// this many are answered without being kept.
constexpr std::size_t kKeptChoices = 16;

// The first of `count` images that `better(i, best)` ranks above every other, leaving out those
// `failed`; `count` when every one has failed.
template <typename Failed, typename Better> std::size_t bestOf(std::size_t count, Failed failed, Better better)
{
    std::size_t best = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (!failed(i) && (best == count || better(i, best)))
            best = i;
    }
    return best;
}

} // namespace

Picture::Picture(Kind kind, std::vector<Entry> images) : kind_(kind)
{
    if (images.empty())
        throw std::invalid_argument("a picture holds at least one image");
    for (std::size_t i = 0; i < images.size(); ++i) {
        Entry &entry = images[i];
        headers_.push_back({entry.image.size(), entry.bitDepth, entry.hotSpot, i});
        slots_.push_back({Block{State::Decoded, 0, entry.image}, std::move(entry)});
    }
    blocks_ = slots_.size();
}

Picture::Picture(OnDemand, Kind kind, std::vector<Header> headers, std::shared_ptr<const PictureSource> source)
    : kind_(kind), headers_(std::move(headers)), source_(std::move(source))
{
    for (const Header &header : headers_)
        blocks_ = std::max(blocks_, header.data + 1);
    slots_.resize(std::max(blocks_, headers_.size()));
}

Picture::~Picture() = default;

std::shared_ptr<const Picture> Picture::onDemand(Kind kind, std::vector<Header> headers,
                                                 std::shared_ptr<const PictureSource> source, WorkBudget::Work *spent)
{
    if (spent)
        *spent = {};
    if (headers.empty() || !source)
        return nullptr;
    const std::shared_ptr<Picture> picture =
        std::make_shared<Picture>(OnDemand(), kind, std::move(headers), std::move(source));
    if (picture->blocks_ == 1) { // one block, however many entries: nothing to choose
        const std::lock_guard lock(picture->mutex_);
        const bool shows = picture->decodeLocked(0) != nullptr;
        if (spent)
            *spent = picture->budget_.work();
        return shows ? picture : nullptr;
    }
    // The first image of each block of data (the others of a block decode or fail with it), by
    // its pixels, the fewest first, then the first listed: taken from a heap one at a time, so
    // that finding the cheapest costs a pass over the headers and no sort.
    std::vector<std::pair<std::int64_t, std::size_t>> cheapest;
    cheapest.reserve(picture->blocks_);
    for (std::size_t i = 0; i < picture->headers_.size(); ++i) {
        const Header &header = picture->headers_[i];
        if (header.data == cheapest.size()) // the first to name it
            cheapest.emplace_back(std::int64_t{header.size.width()} * header.size.height(), i);
    }
    std::make_heap(cheapest.begin(), cheapest.end(), std::greater<>());
    const std::lock_guard lock(picture->mutex_);
    bool shows = false;
    // Once the budget is spent nothing more can decode: the rest are not tried.
    while (!shows && !cheapest.empty() && !picture->budget_.spent()) {
        std::pop_heap(cheapest.begin(), cheapest.end(), std::greater<>());
        shows = picture->decodeLocked(cheapest.back().second) != nullptr;
        cheapest.pop_back();
    }
    if (spent)
        *spent = picture->budget_.work();
    return shows ? picture : nullptr;
}

const Picture::Entry *Picture::decodeLocked(std::size_t index) const
{
    std::optional<Entry> &entry = slots_[index].entry;
    if (entry)
        return &*entry;
    const Header &header = headers_[index];
    Block &block = slots_[header.data].block;
    if (block.state == State::Unknown && budget_.spent()) {
        block.state = State::Failed; // nothing more may be tried: not even its header is read again
    } else if (block.state == State::Unknown) {
        ++block.decodes;
        QImage image = source_ ? source_->decode(header.data, budget_) : QImage();
        // An image of another size than its header names is no image of this file.
        const bool sound =
            !image.isNull() && image.size() == header.size && image.format() == QImage::Format_ARGB32_Premultiplied;
        block.state = sound ? State::Decoded : State::Failed;
        if (sound)
            block.image = std::move(image);
    }
    if (block.state == State::Failed)
        return nullptr;
    entry = Entry{*block.image, header.bitDepth, header.hotSpot}; // shares the pixels
    return &*entry;
}

const Picture::Entry *Picture::image(std::size_t index) const
{
    if (index >= headers_.size())
        return nullptr;
    const std::lock_guard lock(mutex_);
    return decodeLocked(index);
}

std::size_t Picture::nearestLocked(int devicePixels) const
{
    const std::int64_t d = std::max(devicePixels, 1);
    // How far a side is from the square, as the ratio larger / smaller, kept as a fraction.
    const auto farness = [d](const Header &header) {
        const std::int64_t s = std::max(sideOf(header.size), 1);
        return std::pair{std::max(s, d), std::min(s, d)};
    };
    const auto hasFailed = [this](std::size_t i) { return failed(i); };
    const auto nearer = [&](std::size_t i, std::size_t best) {
        const Header &candidate = headers_[i], &chosen = headers_[best];
        const auto [cn, cd] = farness(candidate);
        const auto [bn, bd] = farness(chosen);
        const std::int64_t c = cn * bd, b = bn * cd; // cn/cd against bn/bd
        const int s = sideOf(candidate.size), bs = sideOf(chosen.size);
        return c < b || (c == b && (s > bs || (s == bs && candidate.bitDepth > chosen.bitDepth)));
    };
    return bestOf(headers_.size(), hasFailed, nearer);
}

const Picture::Entry &Picture::nearestForSquare(int devicePixels) const
{
    const std::lock_guard lock(mutex_);
    for (const auto &[asked, index] : nearest_) {
        if (asked == devicePixels)
            return *slots_[index].entry;
    }
    // One image has decoded (or the picture would not exist), so this ends: each turn that
    // does not find an image leaves one more out.
    for (;;) {
        const std::size_t index = nearestLocked(devicePixels);
        if (const Entry *entry = decodeLocked(index)) {
            if (nearest_.size() < kKeptChoices)
                nearest_.emplace_back(devicePixels, index);
            return *entry;
        }
    }
}

std::size_t Picture::naturalLocked() const
{
    const auto hasFailed = [this](std::size_t i) { return failed(i); };
    const auto nearer = [this](std::size_t i, std::size_t best) {
        const Header &candidate = headers_[i], &chosen = headers_[best];
        const int dc = std::abs(sideOf(candidate.size) - 32), db = std::abs(sideOf(chosen.size) - 32);
        return dc < db || (dc == db && candidate.bitDepth > chosen.bitDepth);
    };
    return bestOf(headers_.size(), hasFailed, nearer);
}

const Picture::Entry &Picture::natural() const
{
    const std::lock_guard lock(mutex_);
    if (natural_)
        return *slots_[*natural_].entry;
    for (;;) {
        const std::size_t index = naturalLocked();
        if (const Entry *entry = decodeLocked(index)) {
            natural_ = index;
            return *entry;
        }
    }
}

std::vector<QImage> Picture::iconImages(int largestSide) const
{
    // The sizes the file names up to the largest, in its order; each the image the previews
    // would draw at that size, where that image is of the size (one that does not decode gives
    // way to an image of another size, which comes in at its own size if at all).
    std::vector<int> sides;
    for (const Header &header : headers_) {
        const int side = sideOf(header.size);
        if (side <= largestSide && std::find(sides.begin(), sides.end(), side) == sides.end())
            sides.push_back(side);
    }
    std::vector<QImage> images;
    for (const int side : sides) {
        const QImage &image = nearestForSquare(side).image;
        if (sideOf(image.size()) == side)
            images.push_back(image);
    }
    if (!images.empty())
        return images;
    // Nothing that small: the smallest image, as a window system would scale it.
    const QImage &smallest = nearestForSquare(largestSide).image;
    if (sideOf(smallest.size()) <= largestSide)
        return {smallest};
    return {smallest.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied)};
}

const std::vector<Picture::Entry> &Picture::everyImage() const
{
    const std::lock_guard lock(mutex_);
    if (every_)
        return *every_;
    std::vector<Entry> images;
    std::int64_t left = WorkBudget::kMaxPixels;
    for (std::size_t i = 0; i < headers_.size() && left >= WorkBudget::kMinPixelsPerImage; ++i) {
        const Entry *entry = decodeLocked(i);
        if (!entry)
            continue;
        const std::int64_t pixels = WorkBudget::counted(std::int64_t{entry->image.width()} * entry->image.height());
        if (pixels > left)
            continue;
        left -= pixels;
        images.push_back(*entry);
    }
    every_ = std::move(images);
    return *every_;
}

QIcon Picture::toIcon() const
{
    QIcon icon;
    for (const Entry &entry : everyImage())
        icon.addPixmap(QPixmap::fromImage(entry.image));
    return icon;
}

int Picture::decodes(std::size_t index) const
{
    const std::lock_guard lock(mutex_);
    return index < headers_.size() ? slots_[headers_[index].data].block.decodes : 0;
}

WorkBudget::Work Picture::work() const
{
    const std::lock_guard lock(mutex_);
    return budget_.work();
}

} // namespace pictures
