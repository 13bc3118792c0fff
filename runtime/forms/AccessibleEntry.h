// SPDX-License-Identifier: MIT
// One entry of the folder or file list as a screen reader is told about it: its name, whether
// it is the chosen one, whether it has the focus, and for a folder its level and whether it is
// open. Its toggle action chooses it, as the keys do.
#pragma once

#include <QAccessible>
#include <QPointer>

class QAbstractItemView;

namespace forms {

class AccessibleEntry : public QAccessibleInterface,
                        public QAccessibleActionInterface
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    ,
                        public QAccessibleAttributesInterface
#endif
{
public:
    AccessibleEntry(QAbstractItemView *view, int row);

    int row() const noexcept;

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &action) override;
    QStringList keyBindingsForAction(const QString &action) const override;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override;
    QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

private:
    QModelIndex index() const;

    QPointer<QAbstractItemView> view_;
    int row_;
};

} // namespace forms
