// SPDX-License-Identifier: MIT
// What the folder and file lists share.
#include "EntryListView.h"

#include "FocusFrame.h"
#include "base/RuntimeError.h"

#include <QAccessible>
#include <QPainter>
#include <QShowEvent>

namespace controls {

EntryListView::EntryListView(QWidget *parent) : QListView(parent), model_(new ListEntryModel(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true); // a folder of thousands of entries lays out at once
    setModel(model_);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!quiet_ && current.isValid())
            emit Click();
    });
    connect(this, &QAbstractItemView::doubleClicked, this, &EntryListView::DblClick);
}

bool EntryListView::event(QEvent *event)
{
    // The view lays its entries out as it is shown, which takes the font's first loading and
    // the first shaping of text; a window shows its controls before it asks to be mapped, so
    // that would hold the window back. The layout (and the view's scrolling to its current
    // entry) comes just after, from the event loop, before anything is drawn.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isVisible())
                    return;
                QShowEvent shown;
                QListView::event(&shown);
            },
            Qt::QueuedConnection);
        // Past the view's own handling of the showing, which is what waits.
        return QAbstractScrollArea::event(event); // NOLINT(bugprone-parent-virtual-call)
    }
    return QListView::event(event);
}

int EntryListView::ListCount() const
{
    return model_->rowCount();
}

int EntryListView::ListIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void EntryListView::setListIndex(int index)
{
    if (index < -1 || index >= ListCount())
        throw base::RuntimeError(base::ErrorNumber::InvalidCall, QString::number(index));
    if (index == -1)
        selectionModel()->clear();
    else
        setCurrentIndex(model_->index(index));
}

void EntryListView::refill(std::vector<ListEntryModel::Entry> entries, int current)
{
    quiet_ = true;
    model_->reset(std::move(entries));
    if (current >= 0)
        setCurrentIndex(model_->index(current));
    else
        selectionModel()->clearCurrentIndex();
    quiet_ = false;
}

QModelIndex EntryListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // With no entry chosen the view would take the first one whatever the key: End takes the last.
    if (focusing_ && !currentIndex().isValid())
        return {};
    if (action == MoveEnd && !currentIndex().isValid() && ListCount() > 0)
        return model_->index(ListCount() - 1);
    return QListView::moveCursor(action, modifiers);
}

void EntryListView::focusInEvent(QFocusEvent *event)
{
    // The view would make the first entry current on focus, and tell a screen reader that it
    // has the focus: that is no choice of the user's. It asks moveCursor for that entry.
    const bool hadCurrent = currentIndex().isValid();
    quiet_ = true;
    focusing_ = true;
    QListView::focusInEvent(event);
    focusing_ = false;
    if (!hadCurrent && currentIndex().isValid())
        selectionModel()->clearCurrentIndex();
    quiet_ = false;
    // A screen reader hears the list and then the entry the focus is on; the view tells the
    // entry only when the current one changes. After the list's own focus event, which Qt
    // sends once this handler is done.
    if (hadCurrent && QAccessible::isActive()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QModelIndex current = currentIndex();
                if (!hasFocus() || !current.isValid())
                    return;
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(current.row());
                QAccessible::updateAccessibility(&focus);
            },
            Qt::QueuedConnection);
    }
}

void EntryListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (!hasFocus())
        return;
    QModelIndex at = currentIndex();
    if (!at.isValid() && model_->rowCount() > 0)
        at = model_->index(0);
    const bool selected = at.isValid() && selectionModel()->isSelected(at);
    QPainter painter(viewport());
    FocusFrame::draw(painter, at.isValid() ? entryRect(at) : viewport()->rect(),
                     palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
}

} // namespace controls
