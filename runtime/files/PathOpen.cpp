// SPDX-License-Identifier: MIT
// Opening a file or folder by a path of any length.
#include "PathOpen.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace files {

namespace {

// A folder opened only to look further down from it, where the system can.
#ifdef O_PATH
constexpr int kLookOnly = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kLookOnly = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The longest piece of a path the system takes in one call, its terminating zero aside.
constexpr std::size_t kLongestPiece = PATH_MAX - 1;

// Opens as `at` the folder that holds everything but the last piece of `path`, a piece at
// a time from the root (or the current folder, for a relative path), and leaves `rest` at
// what is still to open, fewer than PATH_MAX bytes. False, with errno set, when a piece
// cannot be opened.
bool walkToLastPiece(const char *path, FileDescriptor &at, const char *&rest) noexcept
{
    at = FileDescriptor(::open(path[0] == '/' ? "/" : ".", kLookOnly));
    if (!at.valid())
        return false;
    rest = path;
    while (*rest == '/')
        ++rest;
    for (std::size_t left = std::strlen(rest); left > kLongestPiece; left = std::strlen(rest)) {
        // The piece ends at the last separator that keeps it short enough: whole names only.
        std::string piece(rest, kLongestPiece);
        const std::size_t slash = piece.rfind('/');
        if (slash == std::string::npos) {
            errno = ENAMETOOLONG; // one name longer than any file system allows
            return false;
        }
        piece.resize(slash);
        FileDescriptor next(::openat(at.get(), piece.c_str(), kLookOnly));
        if (!next.valid())
            return false;
        at = std::move(next);
        rest += slash;
        while (*rest == '/')
            ++rest;
    }
    // An empty rest (the path named a folder with a trailing separator) is that folder.
    if (*rest == '\0')
        rest = ".";
    return true;
}

} // namespace

int PathOpen::open(const char *path, int flags) noexcept
{
    if (std::strlen(path) <= kLongestPiece)
        return ::open(path, flags); // the common case: one call, as ever
    const char *rest = nullptr;
    FileDescriptor folder;
    if (!walkToLastPiece(path, folder, rest))
        return -1;
    return ::openat(folder.get(), rest, flags);
}

int PathOpen::status(const char *path, struct stat &info) noexcept
{
    if (std::strlen(path) <= kLongestPiece)
        return ::stat(path, &info);
    const char *rest = nullptr;
    FileDescriptor folder;
    if (!walkToLastPiece(path, folder, rest))
        return -1;
    return ::fstatat(folder.get(), rest, &info, 0);
}

} // namespace files
