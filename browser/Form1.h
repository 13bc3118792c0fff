// SPDX-License-Identifier: MIT
// The main window: drive, folder and file lists, and the icon shown at three sizes.
#pragma once

#include "forms/Form.h"

namespace controls {
class CommandButton;
class DirListBox;
class DriveListBox;
class FileListBox;
class Image;
class Label;
class PictureBox;
} // namespace controls

namespace browser {

class Form1 : public forms::Form {
    Q_OBJECT

public:
    explicit Form1(core::Runtime &runtime);

    // The window's definition, in twips.
    static const core::FormDefinition &Definition();

    controls::PictureBox *const Picture1;
    controls::Image *const Image1;
    controls::Image *const Image2;
    controls::Image *const Image3;
    controls::Label *const Label1;
    controls::Label *const Label2;
    controls::CommandButton *const Command1;
    controls::CommandButton *const Command2;
    controls::DriveListBox *const Drive1;
    controls::DirListBox *const Dir1;
    controls::FileListBox *const File1;

    // Chooses the file of that name in the file list as the user's click on it does: the
    // list takes the focus and selects it, and its Click runs File1_Click. A name the list
    // does not hold cannot be clicked; it is answered as its click would be: refused when it
    // does not end in "ico", and otherwise nothing is chosen.
    void chooseFile(const QString &name);

protected:
    void Form_Load() override;

private:
    void Command1_Click();
    void Command2_Click();
    void Image1_Click();
    void Drive1_Change();
    void Dir1_Click();
    void File1_Click();
};

} // namespace browser
