// SPDX-License-Identifier: MIT
// The colour dialog on Qt: QColorDialog, Qt's own (not the desktop's native one).
#include "QtColorChooser.h"

#include <QColorDialog>
#include <QLabel>
#include <QLayout>

namespace forms {

namespace {

// QColorDialog keeps its custom colours in the user's settings (QSettings, organisation
// "QtProject") as soon as one is added, and this program stores nothing. So the dialog
// offers none: the custom colour well, its label and its "add" button are taken away.
// The well is the one that takes drops (dropping a colour on it would add one too); the
// button follows it in its column.
void withoutCustomColours(QColorDialog &dialog)
{
    for (auto *well : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!well->acceptDrops() || !well->inherits("QWellArray"))
            continue;
        for (auto *label : dialog.findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == well)
                label->hide();
        }
        for (auto *column : dialog.findChildren<QLayout *>()) {
            const int at = column->indexOf(well);
            if (at < 0)
                continue;
            if (QLayoutItem *next = column->itemAt(at + 1); next && next->widget()) {
                next->widget()->setEnabled(false); // no mnemonic either
                next->widget()->hide();
            }
        }
        well->setAcceptDrops(false);
        well->setEnabled(false);
        well->hide();
    }
}

} // namespace

std::optional<ColorValue> QtColorChooser::choose(QWidget *owner, ColorValue current)
{
    QColorDialog dialog(toQColor(current), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    withoutCustomColours(dialog);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return fromQColor(dialog.selectedColor());
}

} // namespace forms
