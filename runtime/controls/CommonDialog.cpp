// SPDX-License-Identifier: MIT
// The common dialog control, used as a colour chooser.
#include "CommonDialog.h"

#include "services/ColorChooser.h"

#include <QWidget>

namespace controls {

CommonDialog::CommonDialog(const core::ControlDef & /*definition*/, QWidget *owner, services::ColorChooser &chooser)
    : QObject(owner), owner_(owner), chooser_(chooser)
{}

void CommonDialog::ShowColor()
{
    if (const auto chosen = chooser_.choose(owner_, color_))
        color_ = *chosen;
}

} // namespace controls
