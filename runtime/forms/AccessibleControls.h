// SPDX-License-Identifier: MIT
// What a screen reader is told about the runtime's own controls.
#pragma once

namespace forms {

class AccessibleControls {
public:
    // Gives the controls that Qt knows only as plain widgets the role a screen reader names
    // them by: images and picture boxes are graphics, a line is a separator, a window is a
    // window (a fixed dialog a dialog); a control's click is an action where a handler takes it,
    // and a label that opens a web address is a link. What a user cannot see is not there: a
    // hidden control is left out, a covered one is out of sight and offers no action. The
    // folder and file lists tell their entries, which is chosen and which has the focus; the
    // drive list is named by what it lists, and holds its entries only while they drop down.
    // Once per process; later calls do nothing.
    static void install();
};

} // namespace forms
