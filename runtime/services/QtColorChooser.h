// SPDX-License-Identifier: MIT
// The colour dialog on Qt: QColorDialog, Qt's own (not the desktop's native one).
#pragma once

#include "ColorChooser.h"

namespace forms {

class QtColorChooser final : public ColorChooser {
public:
    std::optional<ColorValue> choose(QWidget *owner, ColorValue current) override;
};

} // namespace forms
