// SPDX-License-Identifier: MIT
// The file list: the ordinary files of one folder that match its pattern.
#include "FileListBox.h"

#include "RuntimeError.h"

#include <QDir>

namespace forms {

FileListBox::FileListBox(const ControlDef &definition, QWidget *parent)
    : QListWidget(parent), path_(QDir::currentPath()), pattern_(QString::fromUtf8(definition.pattern))
{
    setFocusPolicy(Qt::StrongFocus);
}

void FileListBox::setPath(const QString &path)
{
    if (!QDir(path).exists())
        throw RuntimeError(ErrorNumber::PathNotFound, path);
    path_ = path;
    clear();
}

QString FileListBox::List(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? entry->text() : QString();
}

QString FileListBox::FileName() const
{
    const QListWidgetItem *item = currentItem();
    return item ? item->text() : QString();
}

} // namespace forms
