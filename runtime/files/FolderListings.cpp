// SPDX-License-Identifier: MIT
// Where the folder and file lists get what a folder holds.
#include "FolderListings.h"

#include "NameOrder.h"

namespace forms {

void FolderListings::readAhead(std::unique_ptr<FolderReadAhead> read)
{
    listing_.reset();
    pending_ = std::move(read);
    subfoldersUsed_ = filesUsed_ = !pending_;
}

FolderListing *FolderListings::ahead(const QString &folder, bool &used)
{
    if (used)
        return nullptr;
    const QString &aheadOf = pending_ ? pending_->folder() : listing_ ? listing_->folder() : folder;
    if (aheadOf != folder) {
        // The lists went elsewhere (the program did not start where the read began).
        readAhead(nullptr);
        return nullptr;
    }
    if (pending_) {
        listing_ = pending_->take();
        pending_.reset();
    }
    used = true;
    // A read that failed, or a folder changed since, is read again: the error or the
    // change is then the list's own to see.
    return listing_->error() == 0 && listing_->isCurrent() ? &*listing_ : nullptr;
}

void FolderListings::dropIfUsedUp()
{
    if (subfoldersUsed_ && filesUsed_)
        listing_.reset();
}

std::vector<QString> FolderListings::subfolders(const QString &folder, const FolderReader::Progress &progress)
{
    FolderListing *listing = ahead(folder, subfoldersUsed_);
    std::vector<QString> names;
    if (listing) {
        names = listing->takeSubfolders(NameOrder::locale());
    } else {
        names = FolderReader::subfolders(folder, progress);
        NameOrder::sort(names);
    }
    dropIfUsedUp();
    return names;
}

std::vector<QString> FolderListings::files(const QString &folder, const NamePattern &pattern,
                                           const FolderReader::Progress &progress)
{
    FolderListing *listing = ahead(folder, filesUsed_);
    std::vector<QString> names;
    std::optional<std::vector<QString>> taken;
    if (listing)
        taken = listing->takeFiles(pattern, NameOrder::locale());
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

} // namespace forms
