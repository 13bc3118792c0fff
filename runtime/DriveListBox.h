// SPDX-License-Identifier: MIT
// The drive list: the volumes a user would recognise.
#pragma once

#include "FormDefinition.h"

#include <QComboBox>

namespace forms {

class DriveListBox : public QComboBox {
    Q_OBJECT

public:
    DriveListBox(const ControlDef &definition, QWidget *parent);

    // The selected drive, as the list names it.
    QString Drive() const;

    // Selects a drive by its name in the list; raises Change when it is another one.
    void setDrive(const QString &drive);
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }

signals:
    // Another drive was picked.
    void Change();
};

} // namespace forms
