// SPDX-License-Identifier: MIT
// The little pictures the drive and folder lists draw beside their entries.
#pragma once

#include "files/VolumeSource.h"

#include <QIcon>

namespace controls {

// The runtime's own artwork (compiled in), not the desktop's icon theme: a theme lookup
// costs more at start-up than the rest of the main window together.
class ListIcons {
public:
    static QIcon folder(bool open);
    static QIcon drive(files::VolumeKind kind);
};

} // namespace controls
