// SPDX-License-Identifier: MIT
// Builds a window's controls from its definition table.
#pragma once

#include "core/FormDefinition.h"

#include <span>

class QWidget;

namespace forms {

class Runtime;

class FormBuilder {
public:
    // Creates every control as a child of its container, in definition order; puts
    // the windowed controls above what is drawn on the surface; orders the tab cycle.
    static void build(QWidget &form, Runtime &runtime, std::span<const ControlDef> controls);
};

} // namespace forms
