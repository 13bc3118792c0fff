// SPDX-License-Identifier: MIT
// A folder deeper than the system takes a path in one call.
#include "DeepFolder.h"

#include <QFile>

#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;

// Removes `name` in the folder open as `parent`, and everything in it.
void removeTree(int parent, const char *name)
{
    if (::unlinkat(parent, name, 0) == 0)
        return;
    const int fd = ::openat(parent, name, kOpenFolder);
    if (fd < 0)
        return;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // Every name first: the folder is not changed under its read.
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    for (const std::string &each : names)
        removeTree(::dirfd(dir), each.c_str());
    ::closedir(dir);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

DeepFolder::DeepFolder(const QString &base, int length)
{
    path_ = QFile::encodeName(base);
    base_ = ::open(path_.constData(), kOpenFolder);
    if (base_ < 0)
        return;
    // Names of 200 bytes, numbered, so that each level is told apart, and so is each chain
    // made in one folder.
    static int chains = 0;
    const QByteArray chain = QByteArray::number(++chains);
    int at = ::fcntl(base_, F_DUPFD_CLOEXEC, 0);
    const qsizetype wanted = path_.size() + length;
    for (int level = 0; at >= 0 && path_.size() < wanted; ++level) {
        QByteArray name = "nivel" + QByteArray::number(level) + '-' + chain + '-';
        name += QByteArray(200 - name.size(), 'p');
        const bool made = ::mkdirat(at, name.constData(), 0755) == 0;
        if (made && level == 0)
            top_ = name;
        const int next = made ? ::openat(at, name.constData(), kOpenFolder) : -1;
        ::close(at);
        at = next;
        path_ += '/' + name;
    }
    deepest_ = at;
}

DeepFolder::~DeepFolder()
{
    if (deepest_ >= 0)
        ::close(deepest_);
    if (base_ >= 0) {
        if (!top_.isEmpty())
            removeTree(base_, top_.constData());
        ::close(base_);
    }
}

QString DeepFolder::path() const
{
    return QFile::decodeName(path_);
}

bool DeepFolder::makeFile(const QByteArray &name) const
{
    return write(name, {});
}

bool DeepFolder::makeFolder(const QByteArray &name) const
{
    return ::mkdirat(deepest_, name.constData(), 0755) == 0;
}

bool DeepFolder::write(const QByteArray &name, const QByteArray &bytes) const
{
    const int fd = ::openat(deepest_, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == ssize_t(bytes.size());
    return ::close(fd) == 0 && written;
}

bool DeepFolder::enter() const
{
    return ::fchdir(deepest_) == 0;
}
