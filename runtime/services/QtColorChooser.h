// SPDX-License-Identifier: MIT
// The colour dialog on Qt: QColorDialog, Qt's own (not the desktop's native one).
#pragma once

#include "ColorChooser.h"

namespace services {

class QtColorChooser final : public ColorChooser {
public:
    std::optional<base::ColorValue> choose(QWidget *owner, base::ColorValue current) override;
};

} // namespace services
