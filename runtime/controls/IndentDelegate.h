// SPDX-License-Identifier: MIT
// Draws each entry of a list moved right by its indent level, as the folder list shows
// the chain of folders down to the open one.
#pragma once

#include <QStyledItemDelegate>

namespace controls {

class IndentDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    IndentDelegate(int step, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // An entry's size with its indent, at least as wide as the widest of the entries that
    // stand open at the top of the list (the chain down to the open folder).
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // How far the entry is moved right, in pixels.
    int offset(const QModelIndex &index) const;
    // How wide the entry's icon and whole name are drawn, its indent aside.
    int contentWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    int step_;
};

} // namespace controls
