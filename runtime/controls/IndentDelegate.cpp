// SPDX-License-Identifier: MIT
// Draws each entry of a list moved right by its indent level, as the folder list shows
// the chain of folders down to the open one.
#include "IndentDelegate.h"

#include "ListEntryModel.h"

namespace controls {

IndentDelegate::IndentDelegate(int step, QObject *parent) : QStyledItemDelegate(parent), step_(step) {}

int IndentDelegate::offset(const QModelIndex &index) const
{
    return step_ * index.data(ListEntryModel::IndentRole).toInt();
}

void IndentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem moved(option);
    moved.rect.setLeft(moved.rect.left() + offset(index));
    QStyledItemDelegate::paint(painter, moved, index);
}

QSize IndentDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index) + QSize(offset(index), 0);
}

} // namespace controls
