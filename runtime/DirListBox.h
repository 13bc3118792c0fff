// SPDX-License-Identifier: MIT
// The folder list: the chain of folders down to the open one, then its subfolders.
#pragma once

#include "FormDefinition.h"

#include <QListWidget>

namespace forms {

class DirListBox : public QListWidget {
    Q_OBJECT

public:
    DirListBox(const ControlDef &definition, QWidget *parent);

    // The folder that is open (not the entry merely selected).
    QString Path() const { return path_; }
    // Opens the folder; throws RuntimeError (76, 68) and keeps the list as it was.
    void setPath(const QString &path);

    int ListCount() const { return count(); }
    // The selected entry's index, -1 for none; setting it selects (and raises Click).
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index) { setCurrentRow(index); }

signals:
    void Click();
    void Change();

private:
    QString path_;
};

} // namespace forms
