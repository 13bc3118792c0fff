// SPDX-License-Identifier: MIT
// A folder opened to read its entries, closed again on every path out of its scope.
#pragma once

#include "PathOpen.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

class OpenFolder {
public:
    enum class Kind { Folder, File, Other };

    // A path of any length (see PathOpen).
    explicit OpenFolder(const char *path) noexcept : dir_(open(path)) {}
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;
    ~OpenFolder()
    {
        if (dir_)
            ::closedir(dir_);
    }

    // False when the folder could not be opened; errno says why.
    bool valid() const noexcept { return dir_ != nullptr; }

    // The next entry, or none at the end of the folder or on an error (errno then says
    // which: it is 0 at the end).
    const dirent *next() noexcept
    {
        errno = 0;
        return ::readdir(dir_);
    }

    // What an entry is: from the folder where the file system tells, from the file itself
    // (links followed) where it does not or where the entry is a link. A dangling link, or
    // an entry gone since the listing, is Other.
    Kind kindOf(const dirent &entry) const noexcept { return kindAt(::dirfd(dir_), entry.d_name, entry.d_type); }

    // The same for an entry named `name` of type `type` (a dirent's d_type) in the folder
    // open as `folder`.
    static Kind kindAt(int folder, const char *name, unsigned char type) noexcept
    {
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info = {};
            if (::fstatat(folder, name, &info, 0) != 0)
                return Kind::Other;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        return type == DT_DIR ? Kind::Folder : type == DT_REG ? Kind::File : Kind::Other;
    }

private:
    static DIR *open(const char *path) noexcept
    {
        const int fd = PathOpen::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            const int error = errno;
            ::close(fd);
            errno = error;
        }
        return dir;
    }

    DIR *dir_;
};

} // namespace files
