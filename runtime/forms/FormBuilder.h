// SPDX-License-Identifier: MIT
// Builds a window's controls from its definition table.
#pragma once

#include "core/FormDefinition.h"

#include <span>

class QWidget;

namespace core {
class Runtime;
} // namespace core

namespace forms {

class FormBuilder {
public:
    // Creates every control as a child of its container, in definition order; puts
    // the windowed controls above what is drawn on the surface; orders the tab cycle.
    static void build(QWidget &form, core::Runtime &runtime, std::span<const core::ControlDef> controls);
};

} // namespace forms
