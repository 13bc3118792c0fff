// SPDX-License-Identifier: MIT
// The common dialog control, used as a colour chooser.
#pragma once

#include "base/ColorValue.h"
#include "core/FormDefinition.h"

#include <QObject>

namespace services {
class ColorChooser;
} // namespace services

namespace controls {

class CommonDialog : public QObject {
    Q_OBJECT

public:
    CommonDialog(const core::ControlDef &definition, QWidget *owner, services::ColorChooser &chooser);

    // Opens the colour dialog modal to the owner window; after OK, Color is the
    // confirmed colour; after Cancel it is unchanged. Cancel is no error.
    void ShowColor();
    base::ColorValue Color() const noexcept { return color_; }
    void setColor(base::ColorValue color) noexcept { color_ = color; }

private:
    QWidget *owner_;
    services::ColorChooser &chooser_;
    base::ColorValue color_ = 0;
};

} // namespace controls
