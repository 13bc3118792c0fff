// SPDX-License-Identifier: MIT
// The file list: the ordinary files of one folder that match its pattern.
#pragma once

#include "FormDefinition.h"
#include "NamePattern.h"

#include <QListView>

namespace forms {

class ListEntryModel;

class FileListBox : public QListView {
    Q_OBJECT

public:
    FileListBox(const ControlDef &definition, QWidget *parent);

    // The folder whose files the list shows.
    QString Path() const;
    // Refills the list from the folder (relative to the current one); selects nothing and
    // raises no Click. Throws RuntimeError (76, 68) and keeps the list as it was.
    void setPath(const QString &path);
    QString Pattern() const { return pattern_; }
    // Sets the pattern and refills the list from its folder, as setPath does.
    void setPattern(const QString &pattern);
    // The selected entry's name, without folder; empty when none is selected.
    QString FileName() const;
    int ListCount() const;
    // The selected entry's index, -1 for none; setting it selects (and raises Click).
    int ListIndex() const;
    void setListIndex(int index);
    QString List(int index) const;

signals:
    // The selected entry changed, by mouse or keyboard.
    void Click();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QString path_;
    QString pattern_;
    NamePattern matcher_;
    ListEntryModel *model_;
    bool quiet_ = false; // refilling or focusing: no Click
};

} // namespace forms
