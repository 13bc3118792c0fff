// SPDX-License-Identifier: MIT
// Draws each entry of a list moved right by its indent level, as the folder list shows
// the chain of folders down to the open one.
#include "IndentDelegate.h"

#include "ListEntryModel.h"

#include <algorithm>

namespace controls {

IndentDelegate::IndentDelegate(int step, QObject *parent) : QStyledItemDelegate(parent), step_(step) {}

int IndentDelegate::offset(const QModelIndex &index) const
{
    return step_ * index.data(ListEntryModel::IndentRole).toInt();
}

int IndentDelegate::contentWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index).width();
}

void IndentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem moved(option);
    moved.rect.setLeft(moved.rect.left() + offset(index));
    QStyledItemDelegate::paint(painter, moved, index);
}

QSize IndentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A list of uniform entries takes one entry's size for all (the last one's). Were that a
    // short subfolder's, a deep folder of the chain would lie past the list's width, cut, and
    // out of reach of its scroll bar: every entry is as wide as the widest of the chain.
    QSize size = QStyledItemDelegate::sizeHint(option, index) + QSize(offset(index), 0);
    const QAbstractItemModel *model = index.model();
    for (int row = 0; model && row < model->rowCount(index.parent()); ++row) {
        const QModelIndex open = model->index(row, 0, index.parent());
        if (!open.data(ListEntryModel::ExpandedRole).toBool())
            break;
        if (open != index)
            size.setWidth(std::max(size.width(), contentWidth(option, open) + offset(open)));
    }
    return size;
}

} // namespace controls
