// SPDX-License-Identifier: MIT
// A snapshot of a folder: one reading that serves both lists, with a stamp that tells whether the folder
// has changed since.
#include "FolderSnapshot.h"

#include "FileNameCodec.h"
#include "NameOrder.h"
#include "NamePattern.h"

#ifndef Q_OS_WIN
#include "OpenFolder.h"
#include "PathOpen.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#endif

#ifdef Q_OS_LINUX
#include "FileDescriptor.h"
#include "IndexedFolder.h"
#endif

namespace files {

#ifdef Q_OS_WIN

// Windows has no cheap stamp of a folder's entries here: nothing is read ahead, and the
// lists read the folder themselves.
FolderSnapshot FolderSnapshot::read(const QString &folder, const NamePattern *, int)
{
    return failed(folder);
}

int FolderSnapshot::stampOf(const QByteArray &, Stamp &)
{
    return -1;
}

#else

int FolderSnapshot::stampOf(const QByteArray &path, Stamp &stamp)
{
    struct stat info = {};
    if (PathOpen::status(path.constData(), info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.modified = std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changed = std::int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec;
    return 0;
}

void FolderSnapshot::Finds::keep(const char *name, std::size_t length, bool isFolder, const NamePattern *pick)
{
    if (!pick) {
        entries.push_back({std::uint32_t(names.size()), std::uint32_t(length), isFolder});
        names.append(name, length);
        return;
    }
    if (isFolder)
        subfolders.push_back(FileNameCodec::decode(QByteArray::fromRawData(name, qsizetype(length))));
    else if (pick->matches(name, qsizetype(length)))
        picked.push_back(FileNameCodec::decode(QByteArray::fromRawData(name, qsizetype(length))));
}

bool FolderSnapshot::Finds::keepsAnyOf(const Finds &other) const
{
    for (const Entry &theirs : other.entries) {
        const std::string_view name(other.names.data() + theirs.offset, theirs.length);
        if (std::any_of(entries.begin(), entries.end(), [&](const Entry &ours) {
                return std::string_view(names.data() + ours.offset, ours.length) == name;
            }))
            return true;
    }
    const auto keeps = [this](const QString &name) {
        return std::find(subfolders.begin(), subfolders.end(), name) != subfolders.end() ||
               std::find(picked.begin(), picked.end(), name) != picked.end();
    };
    return std::any_of(other.subfolders.begin(), other.subfolders.end(), keeps) ||
           std::any_of(other.picked.begin(), other.picked.end(), keeps);
}

// One pass of readdir, keeping folders and ordinary files; the type as FolderReader takes
// it: from the directory where the file system gives it, from stat (following links) where
// it does not or where the entry is a link.
int FolderSnapshot::readInOnePass(const QByteArray &path, const NamePattern *pick, Finds &found)
{
    OpenFolder dir(path.constData());
    if (!dir.valid())
        return errno;
    while (const dirent *entry = dir.next()) {
        const char *name = entry->d_name;
        if (name[0] == '.') // hidden, and the folder itself and its parent
            continue;
        const OpenFolder::Kind kind = dir.kindOf(*entry);
        if (kind != OpenFolder::Kind::Other)
            found.keep(name, std::strlen(name), kind == OpenFolder::Kind::Folder, pick);
    }
    return errno;
}

#ifdef Q_OS_LINUX
bool FolderSnapshot::readInRanges(const QByteArray &path, const NamePattern *pick, int threads,
                                  std::vector<Finds> &finds)
{
    if (threads < 2)
        return false;
    const FileDescriptor folder(PathOpen::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid() || !IndexedFolder::isIndexed(folder.get()))
        return false;
    finds.assign(std::size_t(threads), Finds{});
    // Room for a range's share of every name at once, from the folder's size (ext4 keeps an
    // entry in 12 bytes and its name, its blocks partly empty): growing instead would map and
    // unmap memory again and again while the program's thread maps its libraries.
    struct stat info = {};
    if (!pick && ::fstat(folder.get(), &info) == 0 && info.st_size > 0) {
        const auto share = std::size_t(info.st_size) / std::size_t(threads);
        for (Finds &found : finds) {
            found.names.reserve(share / 2);
            found.entries.reserve(share / 24);
        }
    }
    // Where each range's first entry goes when the range cannot tell whether it is its own
    // (see IndexedFolder::readRange): at most one entry a range.
    std::vector<Finds> unsure(finds.size(), Finds{});
    std::vector<int> errors(finds.size(), 0);
    const auto range = [&](int index) {
        const auto keepIn = [pick](Finds &found) {
            return [&found, pick](const char *name, std::size_t length, unsigned char type, int at) {
                if (name[0] == '.')
                    return;
                const OpenFolder::Kind kind = OpenFolder::kindAt(at, name, type);
                if (kind != OpenFolder::Kind::Other)
                    found.keep(name, length, kind == OpenFolder::Kind::Folder, pick);
            };
        };
        try {
            errors[std::size_t(index)] = IndexedFolder::readRange(
                folder.get(), IndexedFolder::rangeStart(index, threads), IndexedFolder::rangeStart(index + 1, threads),
                keepIn(finds[std::size_t(index)]), keepIn(unsure[std::size_t(index)]));
        } catch (const std::bad_alloc &) {
            errors[std::size_t(index)] = ENOMEM;
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(finds.size() - 1);
    int next = 1;
    try {
        for (; next < threads; ++next)
            helpers.emplace_back(range, next);
    } catch (const std::system_error &) {
        // No more threads: this one reads the ranges left.
    }
    range(0);
    for (; next < threads; ++next)
        range(next);
    for (std::thread &helper : helpers)
        helper.join();
    // A folder whose index went away while it was read may have been read by place, not by
    // hash: then its ranges do not share its entries out, and the one pass reads it again.
    if (!std::all_of(errors.begin(), errors.end(), [](int error) { return error == 0; }) ||
        !IndexedFolder::isIndexed(folder.get()))
        return false;
    // Every other entry lies in its range, at the position of its name's hash: no two ranges
    // list one name. A range's unsure entry lies in its own range or in a later one, which
    // then lists it too unless it went meanwhile: it is kept only when no later range lists
    // its name, whatever changed while the ranges were read. Few ranges have one: those of
    // one entry or none.
    for (std::size_t index = finds.size(); index-- > 0;) {
        if (std::none_of(finds.begin() + std::ptrdiff_t(index) + 1, finds.end(),
                         [&](const Finds &later) { return later.keepsAnyOf(unsure[index]); }))
            finds[index].add(std::move(unsure[index]));
    }
    return true;
}
#else
bool FolderSnapshot::readInRanges(const QByteArray &, const NamePattern *, int, std::vector<Finds> &)
{
    return false;
}
#endif

// The stamp is taken first, so that a change made while the folder is read shows as a
// change afterwards.
FolderSnapshot FolderSnapshot::read(const QString &folder, const NamePattern *pick, int threads)
{
    FolderSnapshot snapshot;
    snapshot.folder_ = folder;
    const QByteArray path = FileNameCodec::encode(folder);
    snapshot.error_ = stampOf(path, snapshot.stamp_);
    if (snapshot.error_ != 0)
        return snapshot;
    if (pick && !pick->comparesBytesOnly())
        pick = nullptr;
    std::vector<Finds> finds;
    if (!readInRanges(path, pick, threads, finds)) {
        finds.assign(1, Finds{});
        snapshot.error_ = readInOnePass(path, pick, finds[0]);
        if (snapshot.error_ != 0)
            return snapshot;
    }
    if (pick)
        snapshot.pickedBy_ = pick->text();
    snapshot.take(finds, pick != nullptr);
    return snapshot;
}

#endif

void FolderSnapshot::Finds::add(Finds &&other)
{
    const auto offset = std::uint32_t(names.size());
    names += other.names;
    for (Entry entry : other.entries) {
        entry.offset += offset;
        entries.push_back(entry);
    }
    subfolders.insert(subfolders.end(), std::make_move_iterator(other.subfolders.begin()),
                      std::make_move_iterator(other.subfolders.end()));
    picked.insert(picked.end(), std::make_move_iterator(other.picked.begin()),
                  std::make_move_iterator(other.picked.end()));
}

void FolderSnapshot::take(std::vector<Finds> &finds, bool decoded)
{
    ranges_ = int(finds.size());
    std::size_t names = 0, entries = 0, subfolders = 0, picked = 0;
    for (const Finds &found : finds) {
        names += found.names.size();
        entries += found.entries.size();
        subfolders += found.subfolders.size();
        picked += found.picked.size();
    }
    Finds all;
    all.names.reserve(names);
    all.entries.reserve(entries);
    all.subfolders.reserve(subfolders);
    all.picked.reserve(picked);
    for (Finds &found : finds)
        all.add(std::move(found));
    keptAll_ = !decoded;
    names_ = std::move(all.names);
    entries_ = std::move(all.entries);
    if (decoded) {
        subfolders_ = std::move(all.subfolders);
        picked_ = std::move(all.picked);
    }
}

FolderSnapshot FolderSnapshot::failed(const QString &folder)
{
    FolderSnapshot snapshot;
    snapshot.folder_ = folder;
    snapshot.error_ = -1;
    return snapshot;
}

bool FolderSnapshot::isCurrent() const
{
    Stamp now;
    return error_ == 0 && stampOf(FileNameCodec::encode(folder_), now) == 0 && now == stamp_;
}

std::vector<QString> FolderSnapshot::subfolders() const
{
    if (!keptAll_)
        return subfolders_.value_or(std::vector<QString>{});
    std::vector<QString> names;
    for (const Entry &entry : entries_) {
        if (entry.isFolder)
            names.push_back(
                FileNameCodec::decode(QByteArray::fromRawData(names_.data() + entry.offset, qsizetype(entry.length))));
    }
    return names;
}

std::optional<std::vector<QString>> FolderSnapshot::files(const NamePattern &pattern) const
{
    if (!keptAll_) {
        if (picked_ && pattern.text() == pickedBy_)
            return *picked_;
        return std::nullopt;
    }
    std::vector<QString> names;
    for (const Entry &entry : entries_) {
        const char *name = names_.data() + entry.offset;
        if (!entry.isFolder && pattern.matches(name, qsizetype(entry.length)))
            names.push_back(FileNameCodec::decode(QByteArray::fromRawData(name, qsizetype(entry.length))));
    }
    return names;
}

void FolderSnapshot::sort(const QLocale &locale, int threads)
{
    if (subfolders_)
        NameOrder::sort(*subfolders_, locale);
    if (picked_)
        NameOrder::sort(*picked_, locale, threads);
    sortedIn_ = locale;
}

std::vector<QString> FolderSnapshot::takeSubfolders(const QLocale &locale)
{
    std::vector<QString> names = subfolders_ ? std::move(*subfolders_) : subfolders();
    if (!subfolders_ || sortedIn_ != locale)
        NameOrder::sort(names, locale);
    subfolders_.reset();
    return names;
}

std::optional<std::vector<QString>> FolderSnapshot::takeFiles(const NamePattern &pattern, const QLocale &locale)
{
    const bool picked = picked_ && pattern.text() == pickedBy_;
    if (!picked && !keptAll_)
        return std::nullopt;
    std::vector<QString> names = picked ? std::move(*picked_) : *files(pattern);
    if (!picked || sortedIn_ != locale)
        NameOrder::sort(names, locale);
    picked_.reset();
    return names;
}

} // namespace files
