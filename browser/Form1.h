// SPDX-License-Identifier: MIT
// The main window: drive, folder and file lists, and the icon shown at three sizes.
#pragma once

#include "forms/Form.h"

namespace forms {
class CommandButton;
class DirListBox;
class DriveListBox;
class FileListBox;
class Image;
class Label;
class PictureBox;
} // namespace forms

class Form1 : public forms::Form {
    Q_OBJECT

public:
    explicit Form1(forms::Runtime &runtime);

    // The window's definition, in twips.
    static const forms::FormDefinition &Definition();

    forms::PictureBox *const Picture1;
    forms::Image *const Image1;
    forms::Image *const Image2;
    forms::Image *const Image3;
    forms::Label *const Label1;
    forms::Label *const Label2;
    forms::CommandButton *const Command1;
    forms::CommandButton *const Command2;
    forms::DriveListBox *const Drive1;
    forms::DirListBox *const Dir1;
    forms::FileListBox *const File1;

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
