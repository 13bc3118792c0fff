// SPDX-License-Identifier: MIT
// The services the program runs with: Qt's dialogs and desktop, the local file system and its
// drives, the picture decoder. Built here, where the program is wired, so that no room of the
// runtime builds another room's concrete classes; tests hand the runtime fakes instead.
#pragma once

#include "services/Services.h"

namespace app {

class StandardServices {
public:
    // The defaults on Qt and the local file system; the system registry on Windows, an empty
    // one elsewhere.
    static services::Services make();
};

} // namespace app
