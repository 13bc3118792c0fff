// SPDX-License-Identifier: MIT
// The file list: the ordinary files of one folder that match its pattern.
#include "FileListBox.h"

#include "RuntimeError.h"

#include <QDir>
#include <QSignalBlocker>

namespace forms {

FileListBox::FileListBox(const ControlDef &definition, QWidget *parent)
    : QListWidget(parent), path_(QDir::currentPath()), pattern_(QString::fromUtf8(definition.pattern))
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            emit Click();
    });
    setPath(path_);
}

void FileListBox::setPath(const QString &path)
{
    if (!QDir(path).exists())
        throw RuntimeError(ErrorNumber::PathNotFound, path);
    QDir folder(path);
    const QStringList patterns = pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList trimmed;
    for (const QString &p : patterns)
        trimmed << p.trimmed();
    folder.setNameFilters(trimmed);
    folder.setFilter(QDir::Files);
    folder.setSorting(QDir::Name | QDir::IgnoreCase);
    path_ = path;
    const QSignalBlocker quiet(this); // refilling selects nothing and raises no Click
    clear();
    addItems(folder.entryList());
    setCurrentRow(-1);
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
