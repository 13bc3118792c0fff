// SPDX-License-Identifier: MIT
// Window-system settings that Qt does not offer.
#pragma once

class QWidget;

namespace forms {

class NativeWindow {
public:
    // Keeps the window out of the task bar and the pager: on a hidden window for its next
    // showing, on a shown one at once. The window manager forgets it when the window is
    // hidden, so each showing needs it again.
    static void skipTaskbar(QWidget &window);
};

} // namespace forms
