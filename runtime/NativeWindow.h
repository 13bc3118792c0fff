// SPDX-License-Identifier: MIT
// Window-system settings that Qt does not offer.
#pragma once

class QWidget;

namespace forms {

class NativeWindow {
public:
    // Keeps the window out of the task bar and the pager. Call before the first show.
    static void skipTaskbar(QWidget &window);
};

} // namespace forms
