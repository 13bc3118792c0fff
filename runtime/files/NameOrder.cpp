// SPDX-License-Identifier: MIT
// The order of names in the folder and file lists, as a file manager sorts them: by the
// user's language, case aside, numbers by value ("9" before "10").
#include "NameOrder.h"

#include <QCollator>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace forms {

namespace {
using Keyed = std::pair<QCollatorSortKey, QString>;

// Names equal but for case still come in one fixed order: a strict order of all distinct
// names, so that any correct sort, in any number of pieces, gives the same result.
bool before(const Keyed &a, const Keyed &b)
{
    const int order = a.first.compare(b.first);
    return order != 0 ? order < 0 : a.second < b.second;
}

// Keys names [begin, end) (a key a name, made once: comparing keys is far cheaper than
// collating names) and sorts them by their keys. Each piece has a collator of its own:
// sort keys of collators of one locale and settings compare alike, a collator shared
// between threads would not be safe.
void sortPiece(std::vector<QString> &names, std::vector<Keyed> &keyed, std::size_t begin, std::size_t end,
               const QLocale &locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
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
    // Pieces of fewer than a few thousand names cost more in threads than they save.
    constexpr std::size_t kLeastPiece = 2048;
    const std::size_t pieces = std::clamp<std::size_t>(names.size() / kLeastPiece, 1, std::max(threads, 1));
    std::vector<std::vector<Keyed>> keyed(pieces);
    std::vector<std::exception_ptr> failures(pieces);
    const auto piece = [&](std::size_t i) {
        try {
            keyed[i].reserve(names.size() / pieces + 1);
            sortPiece(names, keyed[i], names.size() * i / pieces, names.size() * (i + 1) / pieces, locale);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(pieces - 1);
    std::size_t started = 1;
    try {
        for (; started < pieces; ++started)
            helpers.emplace_back(piece, started);
    } catch (const std::system_error &) {
        // No more threads: this one sorts the rest.
    }
    piece(0);
    for (; started < pieces; ++started)
        piece(started);
    for (std::thread &helper : helpers)
        helper.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    // The sorted pieces merged straight back into the names: a piece's next name at a time,
    // the first of them in the order.
    std::vector<std::size_t> next(pieces, 0);
    for (QString &name : names) {
        std::size_t first = pieces;
        for (std::size_t i = 0; i < pieces; ++i) {
            if (next[i] < keyed[i].size() && (first == pieces || before(keyed[i][next[i]], keyed[first][next[first]])))
                first = i;
        }
        name = std::move(keyed[first][next[first]++].second);
    }
}

} // namespace forms
