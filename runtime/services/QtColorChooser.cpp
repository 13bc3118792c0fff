// SPDX-License-Identifier: MIT
// The colour dialog on Qt: QColorDialog, Qt's own (not the desktop's native one).
#include "QtColorChooser.h"

#include <QColorDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <algorithm>

namespace services {

namespace {

// QColorDialog keeps its custom colours in the user's settings (QSettings, organisation
// "QtProject"): once one is set, by its "add" button or by a colour dropped on the custom
// well, Qt up to 6.8 writes them all when a dialog goes. This program stores nothing, so the
// dialog offers no custom colours: the well, its label and its "add" button are taken away
// and no custom colour can ever be set. They are found by what they are and where they sit,
// since Qt's private class names change between releases: the well is the dialog's own
// child that takes drops and that a label names as its buddy (the basic colours' well takes
// none); the button is the push button that follows it in its column.
void withoutCustomColours(QColorDialog &dialog)
{
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (auto *well : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const auto named = std::find_if(labels.begin(), labels.end(), [well](QLabel *l) { return l->buddy() == well; });
        if (!well->acceptDrops() || named == labels.end())
            continue;
        (*named)->hide();
        for (auto *column : dialog.findChildren<QLayout *>()) {
            const int at = column->indexOf(well);
            for (int i = at + 1; at >= 0 && i < column->count(); ++i) {
                if (auto *button = qobject_cast<QPushButton *>(column->itemAt(i)->widget())) {
                    button->setEnabled(false); // no mnemonic either
                    button->hide();
                    break;
                }
            }
        }
        well->setAcceptDrops(false);
        well->setEnabled(false);
        well->hide();
    }
}

} // namespace

std::optional<base::ColorValue> QtColorChooser::choose(QWidget *owner, base::ColorValue current)
{
    QColorDialog dialog(base::toQColor(current), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    withoutCustomColours(dialog);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return base::fromQColor(dialog.selectedColor());
}

} // namespace services
