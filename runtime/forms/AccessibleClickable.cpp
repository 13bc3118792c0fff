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

bool AccessibleClickable::inSight() const
{
    const QWidget *control = widget();
    if (!control->isVisible())
        return false;
    // Where a click on its middle would land, at each level up to the window: on the control
    // (or what it holds), or on another control above it.
    for (const QWidget *at = control; !at->isWindow() && at->parentWidget(); at = at->parentWidget()) {
        const QWidget *top = at->parentWidget()->childAt(at->geometry().center());
        if (top && top != at && !at->isAncestorOf(top))
            return false;
    }
    return true;
}

bool AccessibleClickable::pressable() const
{
    return reacts_() && widget()->isEnabled() && inSight();
}

QList<QAccessibleInterface *> AccessibleClickable::shownChildren() const
{
    QList<QAccessibleInterface *> shown;
    for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
        QAccessibleInterface *each = QAccessibleWidget::child(i);
        const auto *control = each ? qobject_cast<const QWidget *>(each->object()) : nullptr;
        if (each && !(control && control->isHidden()))
            shown.append(each);
    }
    return shown;
}

int AccessibleClickable::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *AccessibleClickable::child(int index) const
{
    const QList<QAccessibleInterface *> shown = shownChildren();
    return index >= 0 && index < shown.size() ? shown.at(index) : nullptr;
}

int AccessibleClickable::indexOfChild(const QAccessibleInterface *child) const
{
    return int(shownChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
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
    else if (role() == QAccessible::StaticText)
        state.readOnly = true; // a label's text is read, never edited
    if (!inSight())
        state.invisible = state.offscreen = true;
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
    if (!inSight())
        return {}; // nothing a user could reach: not even the focus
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
