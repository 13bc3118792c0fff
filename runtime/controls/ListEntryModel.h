// SPDX-License-Identifier: MIT
// The entries of a folder or file list: a text, an indent and an icon each, replaced all
// at once when the list refills.
#pragma once

#include <QAbstractListModel>
#include <QIcon>

#include <optional>
#include <vector>

namespace controls {

class ListEntryModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // The indent level of an entry, for IndentDelegate.
    static constexpr int IndentRole = Qt::UserRole + 1;
    // Whether an entry that stands for a folder is open (bool); none for other entries.
    static constexpr int ExpandedRole = Qt::UserRole + 2;

    struct Entry {
        QString text;
        int indent = 0;
        int icon = -1;                               // index into icons(), -1 for none
        std::optional<bool> expanded = std::nullopt; // folders: open or not
    };

    explicit ListEntryModel(QObject *parent = nullptr);

    void setIcons(std::vector<QIcon> icons) { icons_ = std::move(icons); }
    void reset(std::vector<Entry> entries);
    const Entry &at(int row) const { return entries_[std::size_t(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<Entry> entries_;
    std::vector<QIcon> icons_;
};

} // namespace controls
