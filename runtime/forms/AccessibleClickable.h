// SPDX-License-Identifier: MIT
// A control that only the mouse could use, as a screen reader is told about it: the click is
// an action it can call, and a control that opens a web address is a link to that address.
// What a user cannot see is not there for a screen reader either: a control that another covers
// is out of sight and offers nothing, and a hidden control is left out of its container.
#pragma once

#include <QAccessibleWidget>

#include <functional>

namespace forms {

class AccessibleClickable : public QAccessibleWidget {
public:
    // `reacts` tells whether anything handles the click now; `click` raises it.
    AccessibleClickable(QWidget *widget, QAccessible::Role role, std::function<bool()> reacts,
                        std::function<void()> click, QString address = {});

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString &action) const override;
    void doAction(const QString &action) override;

private:
    // Shown, and not covered by another control where a click would land: the previews and
    // the count lie beneath the sample-icon panel until it goes.
    bool inSight() const;
    // A handler takes the click, and a click would reach the control.
    bool pressable() const;
    // The contained controls that are not hidden.
    QList<QAccessibleInterface *> shownChildren() const;

    std::function<bool()> reacts_;
    std::function<void()> click_;
    QString address_;
};

} // namespace forms
