// SPDX-License-Identifier: MIT
// Opening a file or folder by a path of any length. The system takes a path of fewer than
// PATH_MAX bytes in one call; a folder a user can reach with cd may lie deeper than that,
// and is opened here a piece at a time, each piece relative to the folder opened before.
#pragma once

#include <sys/stat.h>

namespace files {

class PathOpen {
public:
    // As open(2): a descriptor, or -1 with errno set. Links are followed as open follows them.
    static int open(const char *path, int flags) noexcept;
    // As stat(2): 0, or -1 with errno set.
    static int status(const char *path, struct stat &info) noexcept;
};

} // namespace files
