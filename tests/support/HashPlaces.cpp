// SPDX-License-Identifier: MIT
// Where the entries of an ext4 folder with a hash index lie.
#include "HashPlaces.h"

#include "files/FileDescriptor.h"
#include "files/IndexedFolder.h"

#include <dirent.h>
#include <fcntl.h>

namespace testing_support {

std::vector<Placed> placesOf(const QByteArray &folder)
{
    std::vector<Placed> found;
    const files::FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    alignas(dirent64) static char buffer[1 << 20];
    std::uint64_t position = 0;
    for (ssize_t got; fd.valid() && (got = ::getdents64(fd.get(), buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + at);
            found.push_back({QByteArray(entry->d_name), position});
            if (std::uint64_t(entry->d_off) < position)
                return {};
            position = std::uint64_t(entry->d_off);
            at += entry->d_reclen;
        }
    }
    return found;
}

bool indexed(const QByteArray &folder)
{
    const files::FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.valid() && files::IndexedFolder::isIndexed(fd.get());
}

int rangeOf(std::uint64_t position, int ranges)
{
    int range = 0;
    while (range + 1 < ranges && position >= files::IndexedFolder::rangeStart(range + 1, ranges))
        ++range;
    return range;
}

} // namespace testing_support
