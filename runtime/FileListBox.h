// SPDX-License-Identifier: MIT
// The file list: the ordinary files of one folder that match its pattern.
#pragma once

#include "FormDefinition.h"

#include <QListWidget>

namespace forms {

class FileListBox : public QListWidget {
    Q_OBJECT

public:
    FileListBox(const ControlDef &definition, QWidget *parent);

    QString Path() const { return path_; }
    // Refills the list from the folder; selects nothing and raises no Click.
    void setPath(const QString &path);
    QString Pattern() const { return pattern_; }
    // The selected entry's name, without folder; empty when none is selected.
    QString FileName() const;
    int ListCount() const { return count(); }
    // The selected entry's index, -1 for none; setting it selects (and raises Click).
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index) { setCurrentRow(index); }
    QString List(int index) const;

signals:
    // The selected entry changed, by mouse or keyboard.
    void Click();

private:
    QString path_;
    QString pattern_;
};

} // namespace forms
