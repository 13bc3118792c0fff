// SPDX-License-Identifier: MIT
// Where the folder and file lists get what a folder holds, sorted. The snapshot of the folder
// the program starts in, taken in the background while the toolkit sets itself up, serves the
// first subfolders() and the first files() asked of that folder, once each, so that both lists
// fill from one read, as long as the folder has not changed since; every other call reads the
// folder afresh (FolderReader).
#pragma once

#include "BackgroundSnapshot.h"
#include "FolderReader.h"
#include "FolderSnapshot.h"

#include <memory>
#include <optional>
#include <vector>

namespace files {

class NamePattern;

class StartFolderCache {
public:
    // Hands over a read under way; it replaces one not yet used up. The first call that
    // asks for another folder gives it up.
    void readAhead(std::unique_ptr<BackgroundSnapshot> read);

    // As FolderReader::subfolders() and FolderReader::files(), and with their errors and
    // their reports of progress, but sorted in the lists' order (NameOrder).
    std::vector<QString> subfolders(const QString &folder, const FolderReader::Progress &progress = {});
    std::vector<QString> files(const QString &folder, const NamePattern &pattern,
                               const FolderReader::Progress &progress = {});

private:
    // The snapshot read ahead for this folder and this use, when there is one still good.
    FolderSnapshot *ahead(const QString &folder, bool &used);
    void dropIfUsedUp();

    std::unique_ptr<BackgroundSnapshot> pending_;
    std::optional<FolderSnapshot> snapshot_;
    bool subfoldersUsed_ = true;
    bool filesUsed_ = true;
};

} // namespace files
