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
    // Begins reading the folder.
    explicit FolderReadAhead(QString folder);
    // Waits for a read still under way.
    ~FolderReadAhead() = default;
    FolderReadAhead(const FolderReadAhead &) = delete;
    FolderReadAhead &operator=(const FolderReadAhead &) = delete;

    const QString &folder() const noexcept { return folder_; }
    // Waits for the read to end.
    void wait() const { read_.wait(); }
    // Waits for the read to end and hands over what it found; once only.
    FolderListing take();

private:
    QString folder_;
    std::future<FolderListing> read_;
};

} // namespace forms
