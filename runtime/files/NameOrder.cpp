// SPDX-License-Identifier: MIT
// The order of names in the folder and file lists, as a file manager sorts them: by the
// user's language, case aside, numbers by value ("9" before "10").
#include "NameOrder.h"

#include <QCollator>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <exception>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>

namespace files {

namespace {
// A name and its key (a key a name, made once: comparing keys is far cheaper than collating
// names).
using Keyed = std::pair<QCollatorSortKey, QString>;

// Names equal but for case still come in one fixed order: a strict order of all distinct
// names, so that any correct sort, in any number of pieces, gives the same result.
bool before(const Keyed &a, const Keyed &b)
{
    const int order = a.first.compare(b.first);
    return order != 0 ? order < 0 : a.second < b.second;
}

// Keys names [begin, end) and sorts them by their keys. Each piece has a collator of its
// own: sort keys of collators of one locale and settings compare alike, and a collator
// shared between threads would not be safe.
void sortPiece(std::vector<QString> &names, std::vector<Keyed> &keyed, std::size_t begin, std::size_t end,
               const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    keyed.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i)
        keyed.emplace_back(collator.sortKey(names[i]), std::move(names[i]));
    std::sort(keyed.begin(), keyed.end(), before);
}

} // namespace

QLocale NameOrder::locale()
{
    // The C locale has no collation at all: then the order of the program's own language.
    return QLocale().language() == QLocale::C ? QLocale(QLocale::Spanish, QLocale::Spain) : QLocale();
}

void NameOrder::sort(std::vector<QString> &names)
{
    sort(names, locale());
}

void NameOrder::sort(std::vector<QString> &names, const QLocale &locale, int threads)
{
    const std::size_t pieces =
        names.size() < kLeastShared ? 1 : std::clamp<std::size_t>(std::size_t(std::max(threads, 1)), 1, names.size());
    std::vector<std::vector<Keyed>> keyed(pieces);
    if (pieces == 1) {
        sortPiece(names, keyed[0], 0, names.size(), locale);
        for (std::size_t i = 0; i < names.size(); ++i)
            names[i] = std::move(keyed[0][i].second);
        return;
    }
    // cuts[s][i]: where stretch s of the sorted names begins in piece i; stretch `pieces`
    // is the end.
    std::vector<std::vector<std::size_t>> cuts(pieces + 1, std::vector<std::size_t>(pieces, 0));
    std::vector<std::exception_ptr> failures(pieces);
    std::atomic<bool> failed = false;

    // One thread a piece, in steps that all threads end before the next begins: each keys
    // and sorts its piece; this one finds the stretches; each merges the pieces' names of
    // its stretch into their places in `names`; each lets its piece's keys go, on the
    // thread that made them (freed elsewhere, memory waits on the allocator's lock of the
    // thread that made it).
    std::barrier<> stepEnd{std::ptrdiff_t(pieces)};
    const auto step = [&](std::size_t i, auto &&work) {
        try {
            if (!failed.load())
                work();
        } catch (...) {
            failures[i] = std::current_exception();
            failed = true;
        }
    };
    const auto keyPiece = [&](std::size_t i) {
        step(i,
             [&] { sortPiece(names, keyed[i], names.size() * i / pieces, names.size() * (i + 1) / pieces, locale); });
    };
    const auto findStretches = [&] {
        step(0, [&] {
            // Splitters at even steps through every piece, so that the stretches come out
            // about even whatever order the names came in.
            std::vector<const Keyed *> samples;
            for (const std::vector<Keyed> &piece : keyed) {
                for (std::size_t s = 1; s < pieces; ++s)
                    samples.push_back(&piece[piece.size() * s / pieces]);
            }
            std::sort(samples.begin(), samples.end(), [](const Keyed *a, const Keyed *b) { return before(*a, *b); });
            for (std::size_t i = 0; i < pieces; ++i) {
                cuts[pieces][i] = keyed[i].size();
                for (std::size_t s = 1; s < pieces; ++s) {
                    const auto at =
                        std::lower_bound(keyed[i].begin(), keyed[i].end(), *samples[s * (pieces - 1)], before);
                    cuts[s][i] = std::size_t(at - keyed[i].begin());
                }
            }
        });
    };
    const auto mergeStretch = [&](std::size_t s) {
        step(s, [&] {
            std::vector<std::size_t> next = cuts[s];
            const std::vector<std::size_t> &end = cuts[s + 1];
            std::size_t out = std::accumulate(next.begin(), next.end(), std::size_t{0});
            for (;;) {
                std::size_t first = pieces;
                for (std::size_t i = 0; i < pieces; ++i) {
                    if (next[i] < end[i] && (first == pieces || before(keyed[i][next[i]], keyed[first][next[first]])))
                        first = i;
                }
                if (first == pieces)
                    return;
                names[out++] = std::move(keyed[first][next[first]++].second);
            }
        });
    };
    const auto freePiece = [&](std::size_t i) { std::vector<Keyed>().swap(keyed[i]); };
    const auto helper = [&](std::size_t i) {
        keyPiece(i);
        stepEnd.arrive_and_wait();
        stepEnd.arrive_and_wait(); // the stretches found
        mergeStretch(i);
        stepEnd.arrive_and_wait();
        freePiece(i);
    };

    std::vector<std::thread> helpers;
    helpers.reserve(pieces - 1);
    std::size_t started = 1;
    try {
        for (; started < pieces; ++started)
            helpers.emplace_back(helper, started);
    } catch (const std::system_error &) {
        // No more threads: this one does the pieces left, and the steps wait for no other.
        for (std::size_t missing = started; missing < pieces; ++missing)
            stepEnd.arrive_and_drop();
    }
    for (std::size_t i = 0; i < pieces; ++i) {
        if (i == 0 || i >= started)
            keyPiece(i);
    }
    stepEnd.arrive_and_wait();
    findStretches();
    stepEnd.arrive_and_wait();
    for (std::size_t s = 0; s < pieces; ++s) {
        if (s == 0 || s >= started)
            mergeStretch(s);
    }
    stepEnd.arrive_and_wait();
    for (std::size_t i = 0; i < pieces; ++i) {
        if (i == 0 || i >= started)
            freePiece(i);
    }
    for (std::thread &thread : helpers)
        thread.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace files
