// SPDX-License-Identifier: MIT
// A folder read on a worker thread while the program goes on: the program's first statement
// starts reading the folder it starts in, so that the read overlaps the toolkit's set-up.
// Nothing but FolderListing::read runs on that thread.
#pragma once

#include "FolderListing.h"

#include <future>

namespace forms {

class FolderReadAhead {
public:
    // Begins reading the folder, when a thread can be had.
    explicit FolderReadAhead(QString folder);
    // Waits for a read still under way.
    ~FolderReadAhead() = default;
    FolderReadAhead(const FolderReadAhead &) = delete;
    FolderReadAhead &operator=(const FolderReadAhead &) = delete;

    const QString &folder() const noexcept { return folder_; }
    // Waits for the read to end.
    void wait() const;
    // Waits for the read to end and hands over what it found; once only. A read that could
    // not be made (no thread, no memory) comes back as a listing that failed.
    FolderListing take();

private:
    QString folder_;
    std::future<FolderListing> read_;
};

} // namespace forms
