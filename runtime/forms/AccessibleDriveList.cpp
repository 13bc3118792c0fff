// SPDX-License-Identifier: MIT
// The drive list as a screen reader is told about it.
#include "AccessibleDriveList.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace forms {

AccessibleDriveList::AccessibleDriveList(QComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

QComboBox *AccessibleDriveList::list() const
{
    return static_cast<QComboBox *>(widget());
}

QString AccessibleDriveList::text(QAccessible::Text t) const
{
    // Qt's own drop-down list is named, on Linux, by the entry it shows, and is meant to be
    // named by a label beside it; this one has none, and its name says what it lists.
    if (t == QAccessible::Value)
        return list()->currentText();
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleDriveList::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = droppedDown();
    state.collapsed = !state.expanded;
    return state;
}

bool AccessibleDriveList::droppedDown() const
{
    return list()->view()->isVisible();
}

int AccessibleDriveList::childCount() const
{
    // The list that drops down, while it is down: closed, its entries are nowhere in sight
    // (the toolkit tells them as shown, where the list would lie).
    return droppedDown() ? 1 : 0;
}

QAccessibleInterface *AccessibleDriveList::child(int index) const
{
    return index == 0 && droppedDown() ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
}

int AccessibleDriveList::indexOfChild(const QAccessibleInterface *child) const
{
    return child && droppedDown() && child->object() == list()->view() ? 0 : -1;
}

QStringList AccessibleDriveList::actionNames() const
{
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void AccessibleDriveList::doAction(const QString &action)
{
    if (action == showMenuAction() || action == pressAction()) {
        // From the event loop: the screen reader's call is answered before the list drops down.
        QMetaObject::invokeMethod(list(), &QComboBox::showPopup, Qt::QueuedConnection);
        return;
    }
    QAccessibleWidget::doAction(action);
}

} // namespace forms
