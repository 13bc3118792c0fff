// SPDX-License-Identifier: MIT
// The colour dialog behind an interface, so tests never wait on a real modal dialog.
#pragma once

#include "base/ColorValue.h"

#include <optional>

class QWidget;

namespace services {

class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    // Opens a colour dialog modal to `owner`; the chosen colour on OK, empty on Cancel.
    virtual std::optional<base::ColorValue> choose(QWidget *owner, base::ColorValue current) = 0;
};

} // namespace services
