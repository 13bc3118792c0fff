// SPDX-License-Identifier: MIT
// The drive list as a screen reader is told about it: a drop-down list named by what it lists,
// whose value is the drive it shows, as the folder and file lists are named by what they list.
#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace forms {

class AccessibleDriveList : public QAccessibleWidget {
public:
    explicit AccessibleDriveList(QComboBox *list);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QStringList actionNames() const override;
    void doAction(const QString &action) override;

private:
    QComboBox *list() const;
    bool droppedDown() const;
};

} // namespace forms
