// SPDX-License-Identifier: MIT
// One entry of the folder or file list as a screen reader is told about it.
#include "AccessibleEntry.h"

#include "controls/ListEntryModel.h"

#include <QAbstractItemView>
#include <QWidget>
#include <QWindow>

namespace forms {

AccessibleEntry::AccessibleEntry(QAbstractItemView *view, int row) : view_(view), row_(row) {}

int AccessibleEntry::row() const noexcept
{
    return row_;
}

QModelIndex AccessibleEntry::index() const
{
    if (!view_ || !view_->model() || row_ >= view_->model()->rowCount())
        return {};
    return view_->model()->index(row_, 0);
}

bool AccessibleEntry::isValid() const
{
    return index().isValid();
}

QObject *AccessibleEntry::object() const
{
    return nullptr; // an entry is no object of its own
}

QWindow *AccessibleEntry::window() const
{
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface *AccessibleEntry::parent() const
{
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

QAccessibleInterface *AccessibleEntry::child(int /*index*/) const
{
    return nullptr;
}

int AccessibleEntry::childCount() const
{
    return 0;
}

int AccessibleEntry::indexOfChild(const QAccessibleInterface * /*child*/) const
{
    return -1;
}

QAccessibleInterface *AccessibleEntry::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QString AccessibleEntry::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return {};
    return index().data(Qt::DisplayRole).toString();
}

void AccessibleEntry::setText(QAccessible::Text /*t*/, const QString & /*text*/) {}

QRect AccessibleEntry::rect() const
{
    const QModelIndex at = index();
    if (!at.isValid())
        return {};
    const QRect inView = view_->visualRect(at);
    return inView.translated(view_->viewport()->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role AccessibleEntry::role() const
{
    return QAccessible::ListItem;
}

QAccessible::State AccessibleEntry::state() const
{
    QAccessible::State state;
    const QModelIndex at = index();
    if (!at.isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = view_->selectionModel()->isSelected(at);
    // The current entry has the focus only while its list has it: one object at a time does.
    state.focused = view_->hasFocus() && view_->currentIndex() == at;
    if (!view_->viewport()->rect().intersects(view_->visualRect(at)))
        state.invisible = state.offscreen = true;
    // A folder: open ones are the path from the drive's root down to the open folder.
    const QVariant expanded = at.data(controls::ListEntryModel::ExpandedRole);
    if (expanded.isValid()) {
        state.expandable = true;
        state.expanded = expanded.toBool();
        state.collapsed = !expanded.toBool();
    }
    return state;
}

void *AccessibleEntry::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (type == QAccessible::AttributesInterface)
        return static_cast<QAccessibleAttributesInterface *>(this);
#endif
    return nullptr;
}

// Where the toolkit's bridge offers no selection of the list (before Qt 6.5), a screen reader
// chooses an entry with its toggle action, as it would in any Qt list.
QStringList AccessibleEntry::actionNames() const
{
    return isValid() ? QStringList{toggleAction()} : QStringList{};
}

void AccessibleEntry::doAction(const QString &action)
{
    // The entry becomes the current one, which is the list's Click, as with the keys.
    if (action == toggleAction() && isValid())
        view_->setCurrentIndex(index());
}

QStringList AccessibleEntry::keyBindingsForAction(const QString & /*action*/) const
{
    return {};
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
QList<QAccessible::Attribute> AccessibleEntry::attributeKeys() const
{
    if (index().data(controls::ListEntryModel::ExpandedRole).isValid())
        return {QAccessible::Attribute::Level};
    return {};
}

QVariant AccessibleEntry::attributeValue(QAccessible::Attribute key) const
{
    const QModelIndex at = index();
    if (key != QAccessible::Attribute::Level || !at.data(controls::ListEntryModel::ExpandedRole).isValid())
        return {};
    return at.data(controls::ListEntryModel::IndentRole).toInt() + 1; // the drive's root is level 1
}
#endif

} // namespace forms
