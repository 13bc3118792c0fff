// SPDX-License-Identifier: MIT
// Reading a big folder and sorting its icons, on one thread and on several: the kernel's
// part alone (a bare getdents64 loop into one 4 MiB buffer, the floor), the same split into
// hash ranges read at once, the whole FolderSnapshot::read, NameOrder's sort of the icons it
// picked, and the read followed by that sort as a start-up's read ahead makes them. Median
// of RUNS, each way in turn, in one run.
// Usage: orvanto_bench_folder_read FOLDER [RUNS]
#include "files/BackgroundSnapshot.h"
#include "files/FileDescriptor.h"
#include "files/FolderSnapshot.h"
#include "files/IndexedFolder.h"
#include "files/NameOrder.h"
#include "files/NamePattern.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>

namespace {

// Runs the step once on the calling thread and returns its wall time, so for a step that starts
// threads, creating and joining them counts too.
double millisecondsOf(const std::function<void()> &step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

long bareRead(const char *path)
{
    static std::vector<char> buffer(4 << 20);
    const files::FileDescriptor folder(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    long entries = 0;
    for (;;) {
        const ssize_t got = ::getdents64(folder.get(), buffer.data(), buffer.size());
        if (got <= 0)
            return entries;
        for (ssize_t at = 0; at < got; ++entries)
            at += reinterpret_cast<const dirent64 *>(buffer.data() + at)->d_reclen;
    }
}

long rangedRead(const char *path, int threads)
{
    const files::FileDescriptor folder(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<long> entries(std::size_t(threads), 0);
    std::vector<std::thread> readers;
    for (int i = 0; i < threads; ++i) {
        readers.emplace_back([&, i] {
            files::IndexedFolder::readRange(
                folder.get(), files::IndexedFolder::rangeStart(i, threads),
                files::IndexedFolder::rangeStart(i + 1, threads),
                [&](const char *, std::size_t, unsigned char, int) { ++entries[std::size_t(i)]; });
        });
    }
    for (std::thread &reader : readers)
        reader.join();
    long all = 0;
    for (const long n : entries)
        all += n;
    return all;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [RUNS]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray path = folder.toLocal8Bit();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 21;
    const int threads = files::BackgroundSnapshot::threads();
    const files::NamePattern icons(QStringLiteral("*.ico ; *.ICO"));
    const QLocale locale = files::NameOrder::locale();
    std::vector<QString> picked = *files::FolderSnapshot::read(folder).files(icons);

    std::map<std::string, std::vector<double>> times;
    long bare = 0, ranged = 0;
    for (int run = 0; run < runs; ++run) {
        times["bare getdents64, 1 thread (floor)"].push_back(millisecondsOf([&] { bare = bareRead(path); }));
        times["hash ranges, N threads"].push_back(millisecondsOf([&] { ranged = rangedRead(path, threads); }));
        times["FolderSnapshot::read, 1 thread"].push_back(
            millisecondsOf([&] { (void)files::FolderSnapshot::read(folder, &icons, 1); }));
        times["FolderSnapshot::read, N threads"].push_back(
            millisecondsOf([&] { (void)files::FolderSnapshot::read(folder, &icons, threads); }));
        // The read ahead's whole work: the read, then the sort of what it picked.
        times["read and sort, sort on 1 thread"].push_back(millisecondsOf([&] {
            files::FolderSnapshot snapshot = files::FolderSnapshot::read(folder, &icons, threads);
            snapshot.sort(locale, 1);
        }));
        times["read and sort, sort on N threads"].push_back(millisecondsOf([&] {
            files::FolderSnapshot snapshot = files::FolderSnapshot::read(folder, &icons, threads);
            snapshot.sort(locale, threads);
        }));
        std::vector<QString> one = picked, several = picked;
        times["NameOrder::sort of the icons, 1 thread"].push_back(
            millisecondsOf([&] { files::NameOrder::sort(one, locale, 1); }));
        times["NameOrder::sort of the icons, N threads"].push_back(
            millisecondsOf([&] { files::NameOrder::sort(several, locale, threads); }));
        if (one != several)
            std::fprintf(stderr, "the sorts disagree\n");
    }
    std::printf("%s: %ld entries (ranged: %ld), %zu icons, N = %d, median of %d runs\n", argv[1], bare, ranged,
                picked.size(), threads, runs);
    for (auto &[what, ms] : times) {
        std::sort(ms.begin(), ms.end());
        std::printf("  %-42s %7.2f ms\n", what.c_str(), ms[ms.size() / 2]);
    }
    return 0;
}
