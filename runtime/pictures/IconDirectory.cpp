// SPDX-License-Identifier: MIT
// An icon's or cursor's directory walked, every entry's header read.
#include "IconDirectory.h"

#include "ByteReader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace pictures {

namespace {

constexpr std::size_t kDirectoryHeader = 6;
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::uint16_t kTypeCursor = 2;

// A block of data with no sound header: the entries that name it are left out.
constexpr std::size_t kUnsound = ~std::size_t{0};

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
    std::unordered_map<std::uint64_t, std::size_t> seen;
    std::size_t read = 0;
    std::uint64_t lastKey = ~std::uint64_t{0};
    auto last = seen.end();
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
        const std::uint64_t key = std::uint64_t{offset} << 32 | std::min<std::size_t>(size, 0xFFFFFFFFu);
        // Entries that name the bytes of the one before them, as a directory of one image
        // named thousands of times does, need no look-up.
        auto found = key == lastKey ? last : seen.find(key);
        if (found == seen.end()) {
            if (read == kMaxBlocks)
                continue; // only bytes read before are still taken
            ++read;
            std::optional<ImageBlock> block = ImageBlock::read(file, offset, size);
            found = seen.emplace(key, block ? directory.blocks.size() : kUnsound).first;
            if (block)
                directory.blocks.push_back(*block);
        }
        lastKey = key;
        last = found;
        if (found->second == kUnsound)
            continue;
        const ImageBlock &block = directory.blocks[found->second];
        const QPoint hotSpot = directory.kind == Picture::Kind::Cursor ? QPoint(hotX, hotY) : QPoint();
        directory.entries.push_back({block.size(), block.bitDepth(), hotSpot, found->second});
    }
    return directory;
}

} // namespace pictures
