// SPDX-License-Identifier: MIT
// An icon's or cursor's directory walked, every entry's header read.
#include "IconDirectory.h"

#include "ByteReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace pictures {

namespace {

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::uint16_t kTypeCursor = 2;

// A block of data with no sound header: the entries that name it are left out.
constexpr std::size_t kUnsound = ~std::size_t{0};

// The blocks read, by their offset and size: an open table of a fixed size, since at most
// IconDirectory::kMaxBlocks are ever read, that a directory of thousands of entries fills
// without an allocation an entry.
class SeenBlocks {
public:
    explicit SeenBlocks(std::size_t most)
    {
        std::size_t size = kInline;
        while (size < 2 * most)
            size *= 2;
        if (size > kInline) {
            many_.assign(size, Slot{kEmpty, 0});
            slots_ = many_;
        } else {
            few_.fill(Slot{kEmpty, 0});
            slots_ = few_;
        }
    }
    SeenBlocks(const SeenBlocks &) = delete; // its slots may lie in itself
    SeenBlocks &operator=(const SeenBlocks &) = delete;

    // The slot of `key`: its block (or kUnsound), or kNew when it was not there and `add` took
    // it in; null when it is not there and is not to be added.
    std::size_t *find(std::uint64_t key, bool add)
    {
        std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & (slots_.size() - 1);
        while (slots_[at].key != kEmpty && slots_[at].key != key)
            at = (at + 1) & (slots_.size() - 1);
        if (slots_[at].key == kEmpty) {
            if (!add)
                return nullptr;
            slots_[at] = {key, kNew};
        }
        return &slots_[at].block;
    }
    static constexpr std::size_t kNew = kUnsound - 1;

private:
    struct Slot { // left unset until filled
        std::uint64_t key;
        std::size_t block;
    };
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static constexpr std::size_t kInline = 16; // an icon of up to 8 images needs no allocation
    std::array<Slot, kInline> few_;
    std::vector<Slot> many_;
    std::span<Slot> slots_;
};

} // namespace

IconDirectory IconDirectory::read(std::span<const std::uint8_t> file)
{
    IconDirectory directory;
    const ByteReader in(file);
    const std::optional<std::uint16_t> type = in.u16(2);
    if (!type)
        return directory;
    directory.kind = *type == kTypeCursor ? Picture::Kind::Cursor : Picture::Kind::Icon;
    const std::optional<std::uint16_t> claimed = in.u16(4);
    if (!claimed)
        return directory; // the file ends inside the count of its entries
    const std::size_t count = *claimed;
    // Room for the images an icon usually has, so that adding them moves none; a directory
    // claiming thousands of entries gets no more until they turn out to be there.
    constexpr std::size_t kUsualEntries = 16;
    directory.entries.reserve(std::min(count, kUsualEntries));
    // Every block read, by its offset and the size of its data: the same bytes named again are
    // the same image (or the same refusal).
    SeenBlocks seen(std::min(count, kMaxBlocks));
    directory.blocks.reserve(std::min(count, kUsualEntries));
    std::size_t read = 0;
    std::uint64_t lastKey = ~std::uint64_t{0};
    std::size_t *last = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kDirectoryHeader + i * kDirectoryEntry;
        if (!in.has(at, kDirectoryEntry))
            break; // the directory is cut short: the entries read so far stand
        const std::uint16_t hotX = *in.u16(at + 4), hotY = *in.u16(at + 6);
        const std::uint32_t declared = *in.u32(at + 8), offset = *in.u32(at + 12);
        if (offset >= in.size())
            continue;
        // The size field is often wrong; the data runs at most to the end of the file, and
        // each decoder takes only what its own header asks for. A PNG's size is taken where it
        // fits, since a PNG says where it ends only at its end.
        std::size_t size = in.size() - offset;
        if (declared >= 8 && declared <= size && ImageBlock::isPng(file.subspan(offset, 8)))
            size = declared;
        // (A file of 4 GiB or more could make two sizes one key: the block read first stands.)
        const std::uint64_t key = std::uint64_t{offset} << 32 | std::min<std::size_t>(size, 0xFFFFFFFEu);
        // Entries that name the bytes of the one before them, as a directory of one image
        // named thousands of times does, need no look-up.
        if (key != lastKey) {
            std::size_t *slot = seen.find(key, read < kMaxBlocks);
            if (!slot)
                continue; // only bytes read before are still taken
            if (*slot == SeenBlocks::kNew) {
                ++read;
                const std::optional<ImageBlock> block = ImageBlock::read(file, offset, size);
                *slot = block ? directory.blocks.size() : kUnsound;
                if (block)
                    directory.blocks.push_back(*block);
            }
            lastKey = key;
            last = slot;
        }
        if (*last == kUnsound)
            continue;
        const ImageBlock &block = directory.blocks[*last];
        const QPoint hotSpot = directory.kind == Picture::Kind::Cursor ? QPoint(hotX, hotY) : QPoint();
        directory.entries.push_back({block.size(), block.bitDepth(), hotSpot, *last});
    }
    return directory;
}

} // namespace pictures
