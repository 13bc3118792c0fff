// SPDX-License-Identifier: MIT
// The file list: the ordinary files of one folder that match its pattern.
#pragma once

#include "core/FormDefinition.h"
#include "files/NamePattern.h"

#include "EntryListView.h"

namespace core {
class Runtime;
} // namespace core

namespace controls {

class FileListBox : public EntryListView {
    Q_OBJECT

public:
    FileListBox(const core::ControlDef &definition, QWidget *parent, core::Runtime &runtime);

    // The folder whose files the list shows.
    QString Path() const;
    // Refills the list from the folder (relative to the current one); selects nothing and
    // raises no Click. Throws RuntimeError (76, 75, 68) and keeps the list as it was.
    void setPath(const QString &path);
    QString Pattern() const { return pattern_; }
    // Sets the pattern and refills the list from its folder, as setPath does.
    void setPattern(const QString &pattern);
    // The selected entry's name, without folder; empty when none is selected.
    QString FileName() const;
    QString List(int index) const;

private:
    core::Runtime &runtime_;
    QString path_;
    QString pattern_;
    files::NamePattern matcher_;
};

} // namespace controls
