// SPDX-License-Identifier: MIT
// The entries of a folder or file list: a text, an indent and an icon each, replaced all
// at once when the list refills.
#include "ListEntryModel.h"

namespace controls {

ListEntryModel::ListEntryModel(QObject *parent) : QAbstractListModel(parent) {}

void ListEntryModel::reset(std::vector<Entry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int ListEntryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant ListEntryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(entries_.size()))
        return {};
    const Entry &entry = entries_[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return entry.text; // no tooltip role: the list shows one only where it cuts the name
    case Qt::DecorationRole:
        if (entry.icon >= 0 && entry.icon < int(icons_.size()))
            return icons_[std::size_t(entry.icon)];
        return {};
    case IndentRole:
        return entry.indent;
    case ExpandedRole:
        return entry.expanded ? QVariant(*entry.expanded) : QVariant();
    default:
        return {};
    }
}

} // namespace controls
