// SPDX-License-Identifier: MIT
// The folder list: the chain of folders from the drive's root down to the open one, each
// shown open and indented, then the open folder's subfolders.
#pragma once

#include "core/FormDefinition.h"

#include "EntryListView.h"
#include "files/VolumeSource.h"

#include <optional>
#include <vector>

namespace core {
class Runtime;
} // namespace core

namespace controls {

class IndentDelegate;

class DirListBox : public EntryListView {
    Q_OBJECT

public:
    DirListBox(const core::ControlDef &definition, QWidget *parent, core::Runtime &runtime);

    // The folder that is open (not the entry merely selected).
    QString Path() const;
    // Opens the folder (a path, relative to the open folder, or a drive as the drive
    // list names it) and raises Change when it is another one. Throws RuntimeError (76
    // for a folder that is missing, 75 for one that may not be read, 68 for a drive that
    // is not ready or has gone) and keeps the list as it was.
    void setPath(const QString &path);
    // Throws RuntimeError 68 when the drive of the open folder has gone or holds no disk
    // now, although the folder may still read (as the empty folder it was mounted on).
    void checkDrive();
    // Opens the nearest folder above the open one that can still be opened (outside its
    // drive, when that has gone), so that a user is never held in a folder that has gone.
    void openNearestFolder();

    // The full path of an entry.
    QString List(int index) const;

signals:
    // Another folder was opened.
    void Change();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QRect entryRect(const QModelIndex &index) const override;
    int contentWidth(const QModelIndex &index) const override;

private:
    // Opens an entry as the user asked: a failure is reported and the list stays.
    void openEntry(int row);

    core::Runtime &runtime_;
    files::VolumeSource &volumes_;
    IndentDelegate *indent_;
    std::vector<QString> paths_; // each entry's full path
    int open_ = -1;              // the open folder's entry
    QString path_;
    std::optional<files::Volume> volume_; // the drive of the open folder, as it was when opened
};

} // namespace controls
