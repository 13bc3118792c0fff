// SPDX-License-Identifier: MIT
// The file list: the ordinary files of one folder that match its pattern.
#pragma once

#include "core/FormDefinition.h"
#include "files/NamePattern.h"

#include "EntryListView.h"

namespace forms {

class Runtime;

class FileListBox : public EntryListView {
    Q_OBJECT

public:
    FileListBox(const ControlDef &definition, QWidget *parent, Runtime &runtime);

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
    Runtime &runtime_;
    QString path_;
    QString pattern_;
    NamePattern matcher_;
};

} // namespace forms
