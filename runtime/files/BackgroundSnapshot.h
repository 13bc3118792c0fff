// SPDX-License-Identifier: MIT
// A folder's snapshot taken on a worker thread while the program goes on: the program starts
// reading the folder it starts in early, so that the read overlaps the toolkit's set-up.
// The read (FolderSnapshot::read, with helper threads of its own) touches only the file
// system; the names it found are sorted on the same threads only once the program hands
// over the locale to sort by (sortIn), which it can tell only after the toolkit has set the
// process's locale up.
#pragma once

#include "FolderSnapshot.h"
#include "NamePattern.h"

#include <future>
#include <memory>

namespace files {

class BackgroundSnapshot {
public:
    // Begins reading the folder, when a thread can be had. The files `pick` accepts are
    // made ready for a file list of that pattern.
    explicit BackgroundSnapshot(QString folder, const QString &pick = QString());
    // Waits for a read still under way (and no longer for a locale).
    ~BackgroundSnapshot();
    BackgroundSnapshot(const BackgroundSnapshot &) = delete;
    BackgroundSnapshot &operator=(const BackgroundSnapshot &) = delete;

    const QString &folder() const noexcept { return folder_; }
    // The names found, once read, are sorted for `locale` (NameOrder::locale()) on the
    // worker threads. Only the first call counts, and only before take() or wait().
    void sortIn(const QLocale &locale);
    // Waits for the read (and the sort, when sortIn() came first) to end.
    void wait() const;
    // Waits as wait() does and hands over what the read found; once only. A read that could
    // not be made (no thread, no memory) comes back as a snapshot that failed.
    FolderSnapshot take();

    // How many threads a read ahead uses: the cores this process may run on, up to four.
    static int threads();

private:
    struct Order; // the locale handed from the program to the worker
    QString folder_;
    std::shared_ptr<Order> order_;
    std::future<FolderSnapshot> read_;
};

} // namespace files
