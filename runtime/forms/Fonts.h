// SPDX-License-Identifier: MIT
// The fonts the definitions name, or the nearest the system has.
#pragma once

#include "core/FormDefinition.h"

#include <QFont>

namespace forms {

// "MS Sans Serif" where it is installed, else the nearest sans-serif; sized as the
// point size is at 96 dpi, so text keeps its place in a layout made of pixels.
QFont resolveFont(const core::FontDef &font);

} // namespace forms
