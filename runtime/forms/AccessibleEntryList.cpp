// SPDX-License-Identifier: MIT
// The folder and file lists as a screen reader is told about them.
#include "AccessibleEntryList.h"

#include "AccessibleEntry.h"

#include <QAbstractItemView>

namespace forms {

// Gives a screen reader one interface for each row it asks about, made on first request and
// remembered by id in entries_, so that a later request finds the same one. Look-ups by point,
// focus or selection turn a view index into a row and go through child(); isSelected() and
// select() go back from interface to row through indexOfChild(). The ids are dropped when the
// model is about to reset and on destruction. The view must have its model before this is made,
// since the reset handler is connected to that model here.
AccessibleEntryList::AccessibleEntryList(QAbstractItemView *view)
    : QAccessibleWidget(view, QAccessible::List), watch_(new QObject(view))
{
    QObject::connect(view->model(), &QAbstractItemModel::modelAboutToBeReset, watch_, [this] { forgetEntries(); });
}

AccessibleEntryList::~AccessibleEntryList()
{
    forgetEntries();
    // Deleting the connection's context object disconnects the handler, which captures this. If
    // the view has already deleted it, the QPointer is null and nothing happens.
    delete watch_.data();
}

QAbstractItemView *AccessibleEntryList::view() const
{
    return static_cast<QAbstractItemView *>(widget());
}

void AccessibleEntryList::forgetEntries()
{
    for (QAccessible::Id id : entries_) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
    entries_.clear();
}

void *AccessibleEntryList::interface_cast(QAccessible::InterfaceType type)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    if (type == QAccessible::SelectionInterface)
        return static_cast<QAccessibleSelectionInterface *>(this);
#endif
    return QAccessibleWidget::interface_cast(type);
}

int AccessibleEntryList::childCount() const
{
    return view()->model()->rowCount();
}

QAccessibleInterface *AccessibleEntryList::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Resize before taking the reference below, which a reallocation would leave dangling. With 5
    // rows, a first child(3) makes five zero slots and fills only slot 3.
    if (entries_.size() < std::size_t(childCount()))
        entries_.resize(std::size_t(childCount()), 0);
    QAccessible::Id &id = entries_[std::size_t(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new AccessibleEntry(view(), index));
    return QAccessible::accessibleInterface(id);
}

int AccessibleEntryList::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *entry = dynamic_cast<const AccessibleEntry *>(child);
    // An entry of another list, or one whose view is gone, has a different or null parent and
    // gives -1, as does a null child.
    return entry && entry->parent() == this ? entry->row() : -1;
}

QAccessibleInterface *AccessibleEntryList::childAt(int x, int y) const
{
    const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex at = view()->indexAt(inViewport);
    return at.isValid() ? child(at.row()) : nullptr;
}

QAccessibleInterface *AccessibleEntryList::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    return view()->hasFocus() && current.isValid() ? child(current.row()) : nullptr;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
int AccessibleEntryList::selectedItemCount() const
{
    return int(selectedItems().size());
}

QList<QAccessibleInterface *> AccessibleEntryList::selectedItems() const
{
    QList<QAccessibleInterface *> chosen;
    for (const QModelIndex &index : view()->selectionModel()->selectedIndexes()) {
        if (QAccessibleInterface *entry = child(index.row()))
            chosen.append(entry);
    }
    return chosen;
}

bool AccessibleEntryList::isSelected(QAccessibleInterface *childItem) const
{
    const int row = indexOfChild(childItem);
    return row >= 0 && view()->selectionModel()->isSelected(view()->model()->index(row, 0));
}

bool AccessibleEntryList::select(QAccessibleInterface *childItem)
{
    const int row = indexOfChild(childItem);
    if (row < 0)
        return false;
    // The same call as the entry's toggle action makes.
    view()->setCurrentIndex(view()->model()->index(row, 0));
    return true;
}

bool AccessibleEntryList::unselect(QAccessibleInterface * /*childItem*/)
{
    return false; // one entry stays chosen, as with the keys
}

bool AccessibleEntryList::selectAll()
{
    return false; // one entry at a time
}

bool AccessibleEntryList::clear()
{
    return false;
}
#endif

} // namespace forms
