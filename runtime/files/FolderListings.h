// SPDX-License-Identifier: MIT
// Where the folder and file lists get what a folder holds. A folder read ahead (the one the
// program starts in, read while the toolkit sets itself up) serves the first subfolders()
// and the first files() asked of that folder, so that both lists fill from one read, as
// long as the folder has not changed since; every other call reads the folder afresh.
#pragma once

#include "FolderListing.h"
#include "FolderReadAhead.h"
#include "FolderReader.h"

#include <memory>
#include <optional>
#include <vector>

namespace forms {

class NamePattern;

class FolderListings {
public:
    // Hands over a read under way; it replaces one not yet used up. The first call that
    // asks for another folder gives it up.
    void readAhead(std::unique_ptr<FolderReadAhead> read);

    // As FolderReader::subfolders() and FolderReader::files(), and with their errors and
    // their reports of progress, but sorted in the lists' order (NameOrder).
    std::vector<QString> subfolders(const QString &folder, const FolderReader::Progress &progress = {});
    std::vector<QString> files(const QString &folder, const NamePattern &pattern,
                               const FolderReader::Progress &progress = {});

private:
    // The listing read ahead for this folder and this use, when there is one still good.
    FolderListing *ahead(const QString &folder, bool &used);
    void dropIfUsedUp();

    std::unique_ptr<FolderReadAhead> pending_;
    std::optional<FolderListing> listing_;
    bool subfoldersUsed_ = true;
    bool filesUsed_ = true;
};

} // namespace forms
