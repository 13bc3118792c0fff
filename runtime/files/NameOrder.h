// SPDX-License-Identifier: MIT
// The order of names in the folder and file lists, as a file manager sorts them: by the
// user's language, case aside, numbers by value ("9" before "10").
#pragma once

#include <QLocale>
#include <QString>

#include <cstddef>
#include <vector>

namespace files {

class NameOrder {
public:
    // The language the lists sort by. Reads the user's locale, so, like the toolkit's own
    // first look at it, only once the toolkit has set the process's locale up, and on the
    // thread that did.
    static QLocale locale();

    // Sorts in the order of locale().
    static void sort(std::vector<QString> &names);
    // The same order for a `locale` that locale() gave, which this may use on any thread.
    // From kLeastShared names on, `threads` share the work; fewer are sorted on this thread
    // alone. The order is the same whatever their number.
    static void sort(std::vector<QString> &names, const QLocale &locale, int threads = 1);

    // Below this many names, threads starting, waiting for each other and faulting in memory
    // of their own cost more than they save (bench/NameOrderBench.cpp).
    static constexpr std::size_t kLeastShared = 8192;
};

} // namespace files
