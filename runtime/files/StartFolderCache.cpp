// SPDX-License-Identifier: MIT
// Where the folder and file lists get what a folder holds, sorted.
#include "StartFolderCache.h"

#include "NameOrder.h"

namespace files {

void StartFolderCache::readAhead(std::unique_ptr<BackgroundSnapshot> read)
{
    snapshot_.reset();
    pending_ = std::move(read);
    subfoldersUsed_ = filesUsed_ = !pending_;
}

FolderSnapshot *StartFolderCache::ahead(const QString &folder, bool &used)
{
    if (used)
        return nullptr;
    const QString &aheadOf = pending_ ? pending_->folder() : snapshot_ ? snapshot_->folder() : folder;
    if (aheadOf != folder) {
        // The lists went elsewhere (the program did not start where the read began).
        readAhead(nullptr);
        return nullptr;
    }
    if (pending_) {
        snapshot_ = pending_->take();
        pending_.reset();
    }
    used = true;
    // A read that failed, or a folder changed since, is read again: the error or the
    // change is then the list's own to see.
    return snapshot_->error() == 0 && snapshot_->isCurrent() ? &*snapshot_ : nullptr;
}

void StartFolderCache::dropIfUsedUp()
{
    if (subfoldersUsed_ && filesUsed_)
        snapshot_.reset();
}

std::vector<QString> StartFolderCache::subfolders(const QString &folder, const FolderReader::Progress &progress)
{
    FolderSnapshot *snapshot = ahead(folder, subfoldersUsed_);
    std::vector<QString> names;
    if (snapshot) {
        names = snapshot->takeSubfolders(NameOrder::locale());
    } else {
        names = FolderReader::subfolders(folder, progress);
        NameOrder::sort(names);
    }
    dropIfUsedUp();
    return names;
}

std::vector<QString> StartFolderCache::files(const QString &folder, const NamePattern &pattern,
                                             const FolderReader::Progress &progress)
{
    FolderSnapshot *snapshot = ahead(folder, filesUsed_);
    std::vector<QString> names;
    std::optional<std::vector<QString>> taken;
    if (snapshot)
        taken = snapshot->takeFiles(pattern, NameOrder::locale());
    if (taken) {
        names = std::move(*taken);
    } else {
        // Not read ahead, or read for another pattern: read now.
        names = FolderReader::files(folder, pattern, progress);
        NameOrder::sort(names);
    }
    dropIfUsedUp();
    return names;
}

} // namespace files
