// SPDX-License-Identifier: MIT
// The About dialog: title, version, description, the author line that opens the
// author's website, and the launcher of the system information tool.
#pragma once

#include "forms/Form.h"

#include <cstdint>

namespace controls {
class CommandButton;
class Label;
class Line;
class PictureBox;
} // namespace controls

namespace about {

class frmAbout : public forms::Form {
    Q_OBJECT

public:
    explicit frmAbout(core::Runtime &runtime);

    // The window's definition, in twips.
    static const core::FormDefinition &Definition();

    // The author line's colours: at rest, and while the pointer moves over it.
    static constexpr base::ColorValue kLinkColor = 0x00FF0000;
    static constexpr base::ColorValue kHoverColor = 0x000000FF;

    // Finds the system information tool through the registry and starts it, or tells
    // the user that it is not available.
    void StartSysInfo();
    // Reads one registry value as text into KeyVal (the empty text when it cannot be
    // read); true when it was read. A value of a type that is not turned into text
    // leaves KeyVal as it was.
    bool GetKeyValue(std::uint32_t KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

    controls::PictureBox *const picIcon;
    controls::CommandButton *const cmdOK;
    controls::CommandButton *const cmdSysInfo;
    controls::Line *const Line1;
    controls::Label *const lblDescription;
    controls::Label *const lblTitle;
    controls::Label *const lblVersion;
    controls::Label *const lblDisclaimer;

protected:
    void Form_Load() override;

private:
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void Form_MouseMove();
    void lblDisclaimer_MouseMove();
    void lblDisclaimer_Click();
};

} // namespace about
