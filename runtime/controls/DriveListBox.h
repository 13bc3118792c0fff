// SPDX-License-Identifier: MIT
// The drive list: the volumes a user would recognise.
#pragma once

#include "core/FormDefinition.h"
#include "files/VolumeSource.h"

#include <QComboBox>

#include <vector>

namespace core {
class Runtime;
} // namespace core

namespace controls {

class DriveListBox : public QComboBox {
    Q_OBJECT

public:
    DriveListBox(const core::ControlDef &definition, QWidget *parent, core::Runtime &runtime);

    // The selected drive, as the list names it.
    QString Drive() const;

    // Selects a drive by its name in the list, or the drive that holds a folder; raises
    // Change when it is another one. Throws RuntimeError 68 for no such drive.
    void setDrive(const QString &drive);
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }

    // Reads the volumes again (a disk put in or taken out); the selection stays.
    void refresh();

signals:
    // Another drive was picked.
    void Change();

protected:
    // The pointer at rest on a drive's name that the field cuts shows the whole name.
    bool event(QEvent *event) override;
    void showPopup() override;
    // Draws the list, and the focus rectangle inside its field while it has the focus.
    void paintEvent(QPaintEvent *event) override;

private:
    void fill(std::vector<files::Volume> volumes, int selected);

    files::VolumeSource &source_;
    std::vector<files::Volume> volumes_;
    int selected_ = -1;
    bool quiet_ = false;
};

} // namespace controls
