// SPDX-License-Identifier: MIT
// A control that only the mouse could use, as a screen reader is told about it.
#include "AccessibleClickable.h"

#include <QLabel>
#include <QWidget>

namespace forms {

AccessibleClickable::AccessibleClickable(QWidget *widget, QAccessible::Role role, std::function<bool()> reacts,
                                         std::function<void()> click, QString address)
    : QAccessibleWidget(widget, role), reacts_(std::move(reacts)), click_(std::move(click)),
      address_(std::move(address))
{}

bool AccessibleClickable::pressable() const
{
    QWidget *control = widget();
    if (!reacts_() || !control->isVisible() || !control->isEnabled())
        return false;
    QWidget *container = control->parentWidget();
    if (!container || control->isWindow())
        return true;
    QWidget *top = container->childAt(control->geometry().center());
    return top == control || control->isAncestorOf(top);
}

QAccessible::Role AccessibleClickable::role() const
{
    return address_.isEmpty() ? QAccessibleWidget::role() : QAccessible::Link;
}

QAccessible::State AccessibleClickable::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (!address_.isEmpty())
        state.linked = true;
    return state;
}

QString AccessibleClickable::text(QAccessible::Text t) const
{
    // A link's value is where it leads.
    if (t == QAccessible::Value && !address_.isEmpty())
        return address_;
    QString text = QAccessibleWidget::text(t);
    // A label is read by what it says, as Qt's own label is.
    if (t == QAccessible::Name && text.isEmpty()) {
        if (const auto *label = qobject_cast<const QLabel *>(widget()))
            text = label->text();
    }
    return text;
}

QStringList AccessibleClickable::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (pressable())
        names.prepend(pressAction()); // the first action is what a screen reader calls activating
    return names;
}

QString AccessibleClickable::localizedActionDescription(const QString &action) const
{
    // Where the link leads is read with its action: the bus has no other place for it.
    if (action == pressAction() && !address_.isEmpty())
        return address_;
    return QAccessibleWidget::localizedActionDescription(action);
}

void AccessibleClickable::doAction(const QString &action)
{
    if (action == pressAction()) {
        // From the event loop, as a mouse click comes: the click may open a modal dialog, and
        // the screen reader's call must have its answer first.
        if (pressable())
            QMetaObject::invokeMethod(widget(), click_, Qt::QueuedConnection);
        return;
    }
    QAccessibleWidget::doAction(action);
}

} // namespace forms
