// SPDX-License-Identifier: MIT
// The file list: the ordinary files of one folder that match its pattern.
#include "FileListBox.h"

#include "BusyCursor.h"
#include "FolderReader.h"
#include "ListEntryModel.h"
#include "NameOrder.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFocusEvent>

namespace forms {

// Shows the matching files of one folder as a single-selection list and raises Click when another
// entry becomes current. Construction, a new folder and a new pattern all go through setPath,
// which reads and sorts the names before it replaces the model's rows. The current index stands
// for the selection: ListIndex and FileName read it, and setListIndex moves it. While quiet_ is
// set, changes of the current entry raise no Click.
FileListBox::FileListBox(const ControlDef &definition, QWidget *parent)
    : QListView(parent), pattern_(QString::fromUtf8(definition.pattern)), matcher_(pattern_),
      model_(new ListEntryModel(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true); // a folder of thousands of icons lays out at once
    setModel(model_);
    // Connected after setModel, because that call gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!quiet_ && current.isValid())
            emit Click();
    });
    // Set before the read, so that Path still names this folder if setPath throws.
    path_ = FolderReader::currentFolder();
    try {
        setPath(path_);
    } catch (const RuntimeError &) {
        // The current folder cannot be read: the list starts empty there.
    }
}

QString FileListBox::Path() const
{
    return QDir::toNativeSeparators(path_);
}

void FileListBox::setPattern(const QString &pattern)
{
    pattern_ = pattern;
    matcher_ = NamePattern(pattern_);
    setPath(path_);
}

void FileListBox::setPath(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw RuntimeError(ErrorNumber::PathNotFound, path);
    const BusyCursor busy;
    const QString folder = FolderReader::resolve(path_, path);
    std::vector<QString> names = FolderReader::files(folder, matcher_);
    NameOrder::sort(names);
    std::vector<ListEntryModel::Entry> entries;
    entries.reserve(names.size());
    for (QString &name : names)
        entries.push_back({.text = std::move(name)});
    // Nothing is changed until the folder has been resolved and read, so a throw from either
    // leaves the old folder and rows in place.
    path_ = folder;
    quiet_ = true;
    model_->reset(std::move(entries));
    selectionModel()->clearCurrentIndex();
    quiet_ = false;
}

int FileListBox::ListCount() const
{
    return model_->rowCount();
}

int FileListBox::ListIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FileListBox::setListIndex(int index)
{
    // With 3 entries, -1 clears the selection without a Click, 0 to 2 select, and 3 throws.
    // Choosing the entry that is already current raises no Click.
    if (index < 0) {
        selectionModel()->clear();
        return;
    }
    if (index >= ListCount())
        throw RuntimeError(ErrorNumber::InvalidCall, QString::number(index));
    setCurrentIndex(model_->index(index));
}

QString FileListBox::List(int index) const
{
    if (index < 0 || index >= ListCount())
        return {};
    return model_->at(index).text;
}

QString FileListBox::FileName() const
{
    const int index = ListIndex();
    return index >= 0 ? model_->at(index).text : QString();
}

void FileListBox::focusInEvent(QFocusEvent *event)
{
    // The view would make the first entry current on focus: that is no choice of the user's.
    const bool hadCurrent = currentIndex().isValid();
    // Covers both the view's own choice and its undoing below.
    quiet_ = true;
    QListView::focusInEvent(event);
    if (!hadCurrent)
        selectionModel()->clearCurrentIndex();
    quiet_ = false;
}

} // namespace forms
