// SPDX-License-Identifier: MIT
// The order of names in the folder and file lists, as a file manager sorts them: by the
// user's language, case aside, numbers by value ("9" before "10").
#include "NameOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace forms {

void NameOrder::sort(std::vector<QString> &names)
{
    // The C locale has no collation at all: then the order of the program's own language.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::Spanish, QLocale::Spain) : QLocale();
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // A key a name, made once: comparing keys is far cheaper than collating names.
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(names.size());
    for (QString &name : names)
        keyed.emplace_back(collator.sortKey(name), std::move(name));
    // Names equal but for case still come in one fixed order.
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        const int order = a.first.compare(b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

} // namespace forms
