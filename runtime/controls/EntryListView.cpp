// SPDX-License-Identifier: MIT
// What the folder and file lists share.
#include "EntryListView.h"

#include "FocusFrame.h"
#include "NameTip.h"
#include "base/RuntimeError.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolTip>

#include <algorithm>
#include <utility>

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

bool EntryListView::viewportEvent(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    const auto &help = *static_cast<QHelpEvent *>(event);
    const QModelIndex at = indexAt(help.pos());
    if (!at.isValid()) {
        QToolTip::hideText();
        return true;
    }
    // Cut where the entry is drawn narrower than its whole name (the view elides it), or
    // where the list's edges hide part of it.
    NameTip::answer(help, viewport(), at.data(Qt::DisplayRole).toString(), entryContent(at),
                    entryRect(at).intersected(viewport()->rect()));
    return true;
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
    ++refills_;
    model_->reset(std::move(entries));
    putCurrent(current);
    quiet_ = false;
}

void EntryListView::putCurrent(int row)
{
    const bool wasQuiet = std::exchange(quiet_, true);
    if (row >= 0) {
        setCurrentIndex(model_->index(row));
        // Into sight even when the view does not follow the current entry by itself (while a
        // press is being handled, whose Click refilled the list).
        scrollTo(model_->index(row));
    } else {
        selectionModel()->clearCurrentIndex();
    }
    quiet_ = wasQuiet;
}

int EntryListView::contentWidth(const QModelIndex &index) const
{
    return sizeHintForIndex(index).width();
}

QRect EntryListView::entryContent(const QModelIndex &index) const
{
    const QRect at = entryRect(index);
    return {at.topLeft(), QSize(contentWidth(index), at.height())};
}

void EntryListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The view brings the row's left edge into sight, which is the list's own left edge.
    QListView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // The list stays where it is while the entry's icon and the start of its name show in
    // its first half or so (the chain's indents in sight to the left); else it scrolls across
    // to show as much of the entry as it can, never past the entry's start.
    QScrollBar *across = horizontalScrollBar();
    const QRect content = entryContent(index).translated(across->value(), 0); // in the list's whole width
    const int width = viewport()->width();
    const int start = std::min(content.width(), width / 2);
    if (content.left() < across->value() || content.left() + start > across->value() + width)
        across->setValue(std::min(content.left(), std::max(0, content.right() + 1 - width)));
}

void EntryListView::mousePressEvent(QMouseEvent *event)
{
    // The view makes the entry under the pointer current, which raises Click, and only then
    // selects the entry under the pointer. When the Click refilled the list, another entry
    // lies there by then (the list is shorter, or scrolled): the highlight would part from the
    // current entry. One entry is chosen at a time, and it is the current one.
    const unsigned before = refills_;
    QListView::mousePressEvent(event);
    if (refills_ == before)
        return;
    const QModelIndex current = currentIndex();
    if (current.isValid())
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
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
