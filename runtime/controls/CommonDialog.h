// SPDX-License-Identifier: MIT
// The common dialog control, used as a colour chooser.
#pragma once

#include "base/ColorValue.h"
#include "core/FormDefinition.h"

#include <QObject>

namespace forms {

class ColorChooser;

class CommonDialog : public QObject {
    Q_OBJECT

public:
    CommonDialog(const ControlDef &definition, QWidget *owner, ColorChooser &chooser);

    // Opens the colour dialog modal to the owner window; after OK, Color is the
    // confirmed colour; after Cancel it is unchanged. Cancel is no error.
    void ShowColor();
    ColorValue Color() const noexcept { return color_; }
    void setColor(ColorValue color) noexcept { color_ = color; }

private:
    QWidget *owner_;
    ColorChooser &chooser_;
    ColorValue color_ = 0;
};

} // namespace forms
