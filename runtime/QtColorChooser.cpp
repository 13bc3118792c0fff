// SPDX-License-Identifier: MIT
// The colour dialog on Qt: QColorDialog, Qt's own (not the desktop's native one).
#include "QtColorChooser.h"

#include <QColorDialog>

namespace forms {

std::optional<ColorValue> QtColorChooser::choose(QWidget *owner, ColorValue current)
{
    QColorDialog dialog(toQColor(current), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return fromQColor(dialog.selectedColor());
}

} // namespace forms
