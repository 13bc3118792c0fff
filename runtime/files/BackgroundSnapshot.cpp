// SPDX-License-Identifier: MIT
// A folder's snapshot taken on a worker thread while the program goes on.
#include "BackgroundSnapshot.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace files {

struct BackgroundSnapshot::Order {
    std::mutex mutex;
    std::condition_variable told;
    bool decided = false;
    std::optional<QLocale> locale; // none: the read is not to be sorted

    void decide(const std::optional<QLocale> &sortIn)
    {
        {
            const std::lock_guard lock(mutex);
            if (decided)
                return;
            decided = true;
            locale = sortIn;
        }
        told.notify_all();
    }
    std::optional<QLocale> await()
    {
        std::unique_lock lock(mutex);
        told.wait(lock, [this] { return decided; });
        return locale;
    }
};

int BackgroundSnapshot::threads()
{
#ifdef Q_OS_LINUX
    cpu_set_t cores;
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::clamp(CPU_COUNT(&cores), 1, 4);
#endif
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

BackgroundSnapshot::BackgroundSnapshot(QString folder, const QString &pick)
    : folder_(std::move(folder)), order_(std::make_shared<Order>())
{
    // The pattern is made here, on the program's thread; the worker uses it only where it
    // compares bytes (see FolderSnapshot::read).
    std::optional<NamePattern> pattern;
    if (!pick.isEmpty())
        pattern.emplace(pick);
    try {
        read_ = std::async(
            std::launch::async, [folder = folder_, pattern = std::move(pattern), order = order_, threads = threads()] {
                FolderSnapshot snapshot = FolderSnapshot::read(folder, pattern ? &*pattern : nullptr, threads);
                if (const std::optional<QLocale> locale = order->await())
                    snapshot.sort(*locale, threads);
                return snapshot;
            });
    } catch (const std::system_error &) {
        // No thread to be had: nothing is read ahead, and the lists read the folder themselves.
    }
}

BackgroundSnapshot::~BackgroundSnapshot()
{
    // The worker is not left waiting for a locale that will never come.
    order_->decide(std::nullopt);
}

void BackgroundSnapshot::sortIn(const QLocale &locale)
{
    order_->decide(locale);
}

void BackgroundSnapshot::wait() const
{
    order_->decide(std::nullopt);
    if (read_.valid())
        read_.wait();
}

FolderSnapshot BackgroundSnapshot::take()
{
    order_->decide(std::nullopt);
    try {
        if (read_.valid())
            return read_.get();
    } catch (const std::bad_alloc &) {
        // The lists read the folder again, and meet the shortage themselves.
    }
    return FolderSnapshot::failed(folder_);
}

} // namespace files
