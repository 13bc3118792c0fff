// SPDX-License-Identifier: MIT
// What a screen reader is told about the runtime's own controls.
#pragma once

namespace forms {

class AccessibleControls {
public:
    // Gives the controls that Qt knows only as plain widgets the role a screen reader names
    // them by: images and picture boxes are graphics, a line is a separator, a window is a
    // window. Once per process; later calls do nothing.
    static void install();
};

} // namespace forms
