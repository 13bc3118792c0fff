// SPDX-License-Identifier: MIT
// A folder that ext4 keeps in a hash index, read in ranges of hashes.
#include "IndexedFolder.h"

#include "FileDescriptor.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace files {

namespace {
// The end of every position a 64-bit reader of an indexed folder sees: ext4 reports a hash
// as ((major >> 1) << 32) | minor, and its end of the folder as 2^63 - 1.
constexpr std::uint64_t kPositionsEnd = std::uint64_t{1} << 63;

// One getdents64 call's worth: small enough that a range stopping at its end has read
// little of the next range's entries, large enough that the calls cost nothing beside them.
constexpr std::size_t kBuffer = std::size_t{32} * 1024;
} // namespace

bool IndexedFolder::isIndexed(int fd) noexcept
{
    struct statfs system = {};
    if (::fstatfs(fd, &system) != 0 || system.f_type != EXT4_SUPER_MAGIC)
        return false;
    int flags = 0;
    return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_INDEX_FL) != 0;
}

std::uint64_t IndexedFolder::rangeStart(int index, int count) noexcept
{
    return index >= count ? kPositionsEnd : kPositionsEnd / std::uint64_t(count) * std::uint64_t(index);
}

namespace {
// Whether the first entry at or after `position` is the one named `name`. 0, or the
// system's error number.
int firstAtIs(int fd, std::uint64_t position, const char *name, bool &is)
{
    if (::lseek(fd, off_t(position), SEEK_SET) != off_t(position))
        return errno != 0 ? errno : EPROTO;
    // Room for one entry of the longest name, and a little more.
    alignas(dirent64) std::array<char, 1024> buffer;
    const ssize_t got = ::getdents64(fd, buffer.data(), buffer.size());
    if (got < 0)
        return errno;
    is = got > 0 && std::strcmp(reinterpret_cast<const dirent64 *>(buffer.data())->d_name, name) == 0;
    return 0;
}
} // namespace

int IndexedFolder::readRange(int folder, std::uint64_t begin, std::uint64_t end, const Visit &visit,
                             const Visit &unsure)
{
    const FileDescriptor own(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!own.valid())
        return errno;
    if (begin != 0 && ::lseek(own.get(), off_t(begin), SEEK_SET) != off_t(begin))
        return errno != 0 ? errno : EPROTO;
    alignas(dirent64) std::array<char, kBuffer> buffer;
    // An entry's position is the one the read reported before it (d_off: where the next
    // entry is). The first entry's is not told: a read that begins at `begin` hands back
    // the first entry at or after it, which may lie at or beyond `end`, in a later range.
    std::uint64_t position = begin;
    bool first = true;
    for (;;) {
        const ssize_t got = ::getdents64(own.get(), buffer.data(), buffer.size());
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer.data() + at);
            const auto next = std::uint64_t(entry->d_off);
            if (next < position)
                return EPROTO;
            if (first) {
                first = false;
                // It lies before the entry after it: within the range when that one is.
                // Else it is the range's only entry, or none of it: surely not the range's
                // when the first entry at `end` is the same, and perhaps the range's when
                // it is another. Only a range of at most one entry asks.
                if (next >= end) {
                    bool later = false;
                    if (const int error = firstAtIs(own.get(), end, entry->d_name, later); error != 0)
                        return error;
                    if (!later)
                        (unsure ? unsure : visit)(entry->d_name, std::strlen(entry->d_name), entry->d_type, own.get());
                    return 0;
                }
            } else if (position >= end) {
                return 0;
            }
            visit(entry->d_name, std::strlen(entry->d_name), entry->d_type, own.get());
            position = next;
            at += entry->d_reclen;
        }
    }
}

} // namespace files
