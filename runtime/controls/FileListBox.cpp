// SPDX-License-Identifier: MIT
// The file list: the ordinary files of one folder that match its pattern.
#include "FileListBox.h"

#include "BusyCursor.h"
#include "ListEntryModel.h"
#include "base/RuntimeError.h"
#include "core/Runtime.h"
#include "files/FolderReader.h"

#include <QDir>
#include <QFocusEvent>

namespace controls {

// Lists the files of one folder whose names pass the pattern, and gives the selected one by name.
// Changes of path and of pattern both end in setPath, which reads the folder through the runtime
// and hands the names to the base list's refill; that leaves nothing selected and raises no Click.
// Construction starts in the current folder with the defined pattern.
FileListBox::FileListBox(const core::ControlDef &definition, QWidget *parent, core::Runtime &runtime)
    : EntryListView(parent), runtime_(runtime), pattern_(QString::fromUtf8(definition.pattern)), matcher_(pattern_)
{
    // Set before the reading, so Path still names this folder if that fails.
    path_ = files::FolderReader::currentFolder();
    try {
        setPath(path_);
    } catch (const base::RuntimeError &) {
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
    matcher_ = files::NamePattern(pattern_);
    setPath(path_);
}

void FileListBox::setPath(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw base::RuntimeError(base::ErrorNumber::PathNotFound, path);
    const BusyCursor busy;
    const QString folder = files::FolderReader::resolve(path_, path);
    // The reading may throw, so path_ and the entries are replaced only after it succeeds;
    // otherwise the old folder and its list stay together.
    std::vector<QString> names = runtime_.folders().files(folder, matcher_, BusyCursor::tick);
    std::vector<ListEntryModel::Entry> entries;
    entries.reserve(names.size());
    for (QString &name : names)
        entries.push_back({.text = std::move(name)});
    path_ = folder;
    refill(std::move(entries), -1);
}

QString FileListBox::List(int index) const
{
    if (index < 0 || index >= ListCount())
        return {};
    return entries().at(index).text;
}

QString FileListBox::FileName() const
{
    const int index = ListIndex();
    return index >= 0 ? entries().at(index).text : QString();
}

} // namespace controls
