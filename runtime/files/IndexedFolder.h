// SPDX-License-Identifier: MIT
// A folder that ext4 keeps in a hash index. The positions its reads report are then hash
// values, not places in a list, so a read may start at any hash: threads, each on a
// descriptor of its own, can read the folder at once in ranges of hashes, and together they
// see each entry once (in a folder that changes meanwhile, once they are joined as readRange
// says). Reading a big folder is almost all the kernel's work per entry (hashing, sorting),
// which is why it is worth sharing out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace files {

class IndexedFolder {
public:
    // Whether the open folder `fd` is an ext4 folder with a hash index (lsattr's 'I').
    static bool isIndexed(int fd) noexcept;

    // Where range `index` of `count` begins; the ranges share out every position [0, 2^63)
    // evenly, and rangeStart(count, count) is the end of the last.
    static std::uint64_t rangeStart(int index, int count) noexcept;

    // Calls `visit` for each entry whose position lies in [begin, end), in the order of
    // their positions, with the entry's name, its length, its d_type and the descriptor the
    // range is read through (for fstatat). Reads through a descriptor of its own, opened
    // from `folder`, so that ranges may be read at once. Returns 0, the system's error
    // number, or EPROTO when the positions do not behave as hashes do (going back): then
    // the range's entries are not to be trusted.
    //
    // No read tells the position of the first entry a range hands back, only that it lies
    // at or after `begin` and at or before the entry after it. When that one lies at or past
    // `end`, the first entry is the range's only one, or lies in a later range: it is left
    // out when the first entry at `end` is the same, else it goes to `unsure` (to `visit`
    // when none is given). In a folder that changes meanwhile it may still lie in a later
    // range, behind an entry made since between `end` and it: whoever joins the ranges keeps
    // it only when no later range lists its name.
    using Visit = std::function<void(const char *name, std::size_t length, unsigned char type, int folder)>;
    static int readRange(int folder, std::uint64_t begin, std::uint64_t end, const Visit &visit,
                         const Visit &unsure = {});
};

} // namespace files
