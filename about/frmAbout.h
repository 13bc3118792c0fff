// SPDX-License-Identifier: MIT
// The About dialog: title, version, description, the author line that opens the
// author's website, and the launcher of the system information tool.
#pragma once

#include "forms/Form.h"

#include <cstdint>

namespace forms {
class CommandButton;
class Label;
class Line;
class PictureBox;
} // namespace forms

class frmAbout : public forms::Form {
    Q_OBJECT

public:
    explicit frmAbout(forms::Runtime &runtime);

    // The window's definition, in twips.
    static const forms::FormDefinition &Definition();

    // The author line's colours: at rest, and while the pointer moves over it.
    static constexpr forms::ColorValue kLinkColor = 0x00FF0000;
    static constexpr forms::ColorValue kHoverColor = 0x000000FF;

    // Finds the system information tool through the registry and starts it, or tells
    // the user that it is not available.
    void StartSysInfo();
    // Reads one registry value as text into KeyVal (the empty text when it cannot be
    // read); true when it was read. A value of a type that is not turned into text
    // leaves KeyVal as it was.
    bool GetKeyValue(std::uint32_t KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

    forms::PictureBox *const picIcon;
    forms::CommandButton *const cmdOK;
    forms::CommandButton *const cmdSysInfo;
    forms::Line *const Line1;
    forms::Label *const lblDescription;
    forms::Label *const lblTitle;
    forms::Label *const lblVersion;
    forms::Label *const lblDisclaimer;

protected:
    void Form_Load() override;

private:
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void Form_MouseMove();
    void lblDisclaimer_MouseMove();
    void lblDisclaimer_Click();
};
