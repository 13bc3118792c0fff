// SPDX-License-Identifier: MIT
// One reading of a folder that serves both lists, with a stamp that tells whether the folder
// has changed since.
#include "FolderListing.h"

#include "FileNameCodec.h"
#include "NamePattern.h"

#ifndef Q_OS_WIN
#include "OpenFolder.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace forms {

#ifdef Q_OS_WIN

// Windows has no cheap stamp of a folder's entries here: nothing is read ahead, and the
// lists read the folder themselves.
FolderListing FolderListing::read(const QString &folder)
{
    return failed(folder);
}

int FolderListing::stampOf(const QByteArray &, Stamp &)
{
    return -1;
}

#else

int FolderListing::stampOf(const QByteArray &path, Stamp &stamp)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.modified = std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changed = std::int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec;
    return 0;
}

// One pass of readdir, keeping folders and ordinary files; the type as FolderReader takes
// it: from the directory where the file system gives it, from stat (following links) where
// it does not or where the entry is a link. The stamp is taken first, so that a change made
// while the folder is read shows as a change afterwards.
FolderListing FolderListing::read(const QString &folder)
{
    FolderListing listing;
    listing.folder_ = folder;
    const QByteArray path = FileNameCodec::encode(folder);
    listing.error_ = stampOf(path, listing.stamp_);
    if (listing.error_ != 0)
        return listing;
    OpenFolder dir(path.constData());
    if (!dir.valid()) {
        listing.error_ = errno;
        return listing;
    }
    while (const dirent *entry = dir.next()) {
        const char *name = entry->d_name;
        if (name[0] == '.') // hidden, and the folder itself and its parent
            continue;
        const OpenFolder::Kind kind = dir.kindOf(*entry);
        if (kind == OpenFolder::Kind::Other)
            continue;
        const std::size_t length = std::strlen(name);
        listing.entries_.push_back(
            {std::uint32_t(listing.names_.size()), std::uint32_t(length), kind == OpenFolder::Kind::Folder});
        listing.names_.append(name, length);
    }
    if (errno != 0) {
        listing.error_ = errno;
        listing.entries_.clear();
        listing.names_.clear();
    }
    return listing;
}

#endif

FolderListing FolderListing::failed(const QString &folder)
{
    FolderListing listing;
    listing.folder_ = folder;
    listing.error_ = -1;
    return listing;
}

bool FolderListing::isCurrent() const
{
    Stamp now;
    return error_ == 0 && stampOf(FileNameCodec::encode(folder_), now) == 0 && now == stamp_;
}

std::vector<QString> FolderListing::subfolders() const
{
    std::vector<QString> names;
    for (const Entry &entry : entries_) {
        if (entry.isFolder)
            names.push_back(
                FileNameCodec::decode(QByteArray::fromRawData(names_.data() + entry.offset, qsizetype(entry.length))));
    }
    return names;
}

std::vector<QString> FolderListing::files(const NamePattern &pattern) const
{
    std::vector<QString> names;
    for (const Entry &entry : entries_) {
        const char *name = names_.data() + entry.offset;
        if (!entry.isFolder && pattern.matches(name, qsizetype(entry.length)))
            names.push_back(FileNameCodec::decode(QByteArray::fromRawData(name, qsizetype(entry.length))));
    }
    return names;
}

} // namespace forms
