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

signals:
    // The selected entry changed, by mouse, keyboard or a screen reader's action.
    void Click();
    // A double click on an entry; its first press was the Click, its second raises none.
    void DblClick();

protected:
    // Lays the entries out just after the list is shown, not as it is shown (see the source).
    bool event(QEvent *event) override;
    const ListEntryModel &entries() const noexcept { return *model_; }
    ListEntryModel &entries() noexcept { return *model_; }
    // Refills the list without raising Click; `current` becomes the current row (-1: none).
    void refill(std::vector<ListEntryModel::Entry> entries, int current);
    void focusInEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Draws the entries, and the focus rectangle while the list has the focus: on the
    // current entry, on the first where none is current, on the list's inside when empty.
    void paintEvent(QPaintEvent *event) override;
    // Where an entry is drawn in the viewport.
    virtual QRect entryRect(const QModelIndex &index) const { return visualRect(index); }

private:
    ListEntryModel *model_;
    bool quiet_ = false;    // refilling or focusing: no Click
    bool focusing_ = false; // taking the focus: no entry is made current
};

} // namespace controls
