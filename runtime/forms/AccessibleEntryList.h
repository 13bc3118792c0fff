// SPDX-License-Identifier: MIT
// The folder and file lists as a screen reader is told about them: a list of entries, with
// the one chosen as its selection.
#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

class QAbstractItemView;

namespace forms {

class AccessibleEntryList : public QAccessibleWidget
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    ,
                            public QAccessibleSelectionInterface
#endif
{
public:
    explicit AccessibleEntryList(QAbstractItemView *view);
    ~AccessibleEntryList() override;
    AccessibleEntryList(const AccessibleEntryList &) = delete;
    AccessibleEntryList &operator=(const AccessibleEntryList &) = delete;

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    int selectedItemCount() const override;
    QList<QAccessibleInterface *> selectedItems() const override;
    bool isSelected(QAccessibleInterface *childItem) const override;
    // The user's choice, made by the screen reader: the entry becomes the chosen one.
    bool select(QAccessibleInterface *childItem) override;
    bool unselect(QAccessibleInterface *childItem) override;
    bool selectAll() override;
    bool clear() override;
#endif

private:
    QAbstractItemView *view() const;
    // The entries' interfaces go with the entries when the list refills.
    void forgetEntries();

    mutable std::vector<QAccessible::Id> entries_; // 0: not asked for yet
    QPointer<QObject> watch_;                      // lives on the view; holds the refill handler
};

} // namespace forms
