// SPDX-License-Identifier: MIT
// The drive list: the volumes a user would recognise.
#include "DriveListBox.h"

#include <QDir>

namespace forms {

DriveListBox::DriveListBox(const ControlDef & /*definition*/, QWidget *parent) : QComboBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    addItem(QDir::rootPath());
}

QString DriveListBox::Drive() const
{
    return currentText();
}

} // namespace forms
