// SPDX-License-Identifier: MIT
// What the folder and file lists share.
#include "EntryListView.h"

#include "FocusFrame.h"
#include "base/RuntimeError.h"

#include <QPainter>

namespace forms {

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
        throw RuntimeError(ErrorNumber::InvalidCall, QString::number(index));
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
    if (action == MoveEnd && !currentIndex().isValid() && ListCount() > 0)
        return model_->index(ListCount() - 1);
    return QListView::moveCursor(action, modifiers);
}

void EntryListView::focusInEvent(QFocusEvent *event)
{
    // The view would make the first entry current on focus: that is no choice of the user's.
    const bool hadCurrent = currentIndex().isValid();
    quiet_ = true;
    QListView::focusInEvent(event);
    if (!hadCurrent)
        selectionModel()->clearCurrentIndex();
    quiet_ = false;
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

} // namespace forms
