// SPDX-License-Identifier: MIT
// What the folder and file lists share: entries of one column, one selected at a time,
// and Click whenever the user selects another.
#pragma once

#include "ListEntryModel.h"

#include <QListView>

#include <vector>

namespace controls {

class EntryListView : public QListView {
    Q_OBJECT

public:
    explicit EntryListView(QWidget *parent);

    int ListCount() const;
    // The selected entry's index, -1 for none. Setting it selects that entry and raises
    // Click; -1 selects nothing; any other index outside the list is error 5.
    int ListIndex() const;
    void setListIndex(int index);

    // Scrolls the entry's row into sight, and across where the start of the entry would not
    // show (the folder list draws a deep folder far to the right).
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

signals:
    // The selected entry changed, by mouse, keyboard or a screen reader's action.
    void Click();
    // A double click on an entry; its first press was the Click, its second raises none.
    void DblClick();

protected:
    // Lays the entries out just after the list is shown, not as it is shown (see the source).
    bool event(QEvent *event) override;
    // The pointer at rest on an entry whose name is cut shows the whole name.
    bool viewportEvent(QEvent *event) override;
    const ListEntryModel &entries() const noexcept { return *model_; }
    ListEntryModel &entries() noexcept { return *model_; }
    // Refills the list without raising Click; `current` becomes the current row (-1: none).
    void refill(std::vector<ListEntryModel::Entry> entries, int current);
    // Makes `row` the current entry, the one selected, and brings it into sight, without
    // raising Click (-1: none current): the list put back on an entry the user did not choose.
    void putCurrent(int row);
    // How many times the list has refilled: a handler run from an event may refill it.
    unsigned refills() const noexcept { return refills_; }
    void focusInEvent(QFocusEvent *event) override;
    // A press that chose an entry whose Click refilled the list (a box reported a folder that
    // had gone, and the list opened the one above) leaves the entry then current highlighted.
    void mousePressEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Draws the entries, and the focus rectangle while the list has the focus: on the
    // current entry, on the first where none is current, on the list's inside when empty.
    void paintEvent(QPaintEvent *event) override;
    // Where an entry is drawn in the viewport.
    virtual QRect entryRect(const QModelIndex &index) const { return visualRect(index); }
    // How wide an entry's icon and whole name are drawn, uncut.
    virtual int contentWidth(const QModelIndex &index) const;
    // Where an entry's icon and whole name would be drawn uncut, in the viewport: from where
    // the entry begins, as wide as they take.
    QRect entryContent(const QModelIndex &index) const;

private:
    ListEntryModel *model_;
    bool quiet_ = false;    // refilling or focusing: no Click
    bool focusing_ = false; // taking the focus: no entry is made current
    unsigned refills_ = 0;
};

} // namespace controls
