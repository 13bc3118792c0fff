// SPDX-License-Identifier: MIT
// The tooltip that shows a name a list had to cut.
#include "NameTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace controls {

bool NameTip::isCut(const QRect &needed, const QRect &shown)
{
    return needed.left() < shown.left() || needed.right() > shown.right();
}

void NameTip::answer(const QHelpEvent &help, QWidget *widget, const QString &name, const QRect &needed,
                     const QRect &shown)
{
    if (name.isEmpty() || !isCut(needed, shown)) {
        QToolTip::hideText();
        return;
    }
    // Kept while the pointer stays on the part of the entry in sight.
    QToolTip::showText(help.globalPos(), name, widget, shown.intersected(widget->rect()));
}

} // namespace controls
