// SPDX-License-Identifier: MIT
// A control that only the mouse could use, as a screen reader is told about it: the click is
// an action it can call, and a control that opens a web address is a link to that address.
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
    QStringList actionNames() const override;
    QString localizedActionDescription(const QString &action) const override;
    void doAction(const QString &action) override;

private:
    // A handler takes the click, and a click would reach the control: it is shown and not
    // covered by another (the previews lie beneath the sample-icon panel until it goes).
    bool pressable() const;

    std::function<bool()> reacts_;
    std::function<void()> click_;
    QString address_;
};

} // namespace forms
