// SPDX-License-Identifier: MIT
// The tooltip that shows a name a list had to cut.
#include "NameTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace controls {

void NameTip::answer(const QHelpEvent &help, QWidget *widget, const QString &name, const QRect &needed,
                     const QRect &shown)
{
    // Across only: a name is cut at its start or its end.
    const bool cut = needed.left() < shown.left() || needed.right() > shown.right();
    if (name.isEmpty() || !cut) {
        QToolTip::hideText();
        return;
    }
    // Kept while the pointer stays on the part of the entry in sight.
    QToolTip::showText(help.globalPos(), name, widget, shown.intersected(widget->rect()));
}

} // namespace controls
