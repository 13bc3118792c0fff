// SPDX-License-Identifier: MIT
// The folder list: the chain of folders down to the open one, then its subfolders.
#include "DirListBox.h"

#include "RuntimeError.h"

#include <QDir>

namespace forms {

DirListBox::DirListBox(const ControlDef & /*definition*/, QWidget *parent)
    : QListWidget(parent), path_(QDir::currentPath())
{
    setFocusPolicy(Qt::StrongFocus);
}

void DirListBox::setPath(const QString &path)
{
    if (!QDir(path).exists())
        throw RuntimeError(ErrorNumber::PathNotFound, path);
    path_ = path;
    emit Change();
}

} // namespace forms
