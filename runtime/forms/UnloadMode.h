// SPDX-License-Identifier: MIT
// Why a window is being closed, as QueryUnload reports it.
#pragma once

namespace forms {

enum class UnloadMode {
    UserClose = 0,     // close box, window menu, Alt+F4
    ProgramEnding = 1, // the program itself is ending
    SessionEnding = 2, // the user logs off or the system shuts down
};

} // namespace forms
