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

void DriveListBox::setDrive(const QString &drive)
{
    const int index = findText(drive);
    if (index >= 0)
        setCurrentIndex(index);
}

QString DriveListBox::Drive() const
{
    return currentText();
}

} // namespace forms
