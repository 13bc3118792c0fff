// SPDX-License-Identifier: MIT
// The tooltip that shows a name a list had to cut: its whole text where the pointer rests,
// and none for a name shown whole, as the desktop's lists do.
#pragma once

#include <QRect>
#include <QString>

class QHelpEvent;
class QWidget;

namespace controls {

class NameTip {
public:
    // Answers the pointer's rest (`help`, over `widget`) on a name that reaches across `needed`
    // when drawn whole, of which `shown` is in sight: the whole name in a tooltip when part of
    // it is out of sight, else no tooltip.
    static void answer(const QHelpEvent &help, QWidget *widget, const QString &name, const QRect &needed,
                       const QRect &shown);
};

} // namespace controls
