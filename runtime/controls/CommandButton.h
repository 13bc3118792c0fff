// SPDX-License-Identifier: MIT
// A command button.
#pragma once

#include "core/FormDefinition.h"

#include <QPushButton>

namespace controls {

// A push button that passes Qt's clicked on as Click, also clicks on Enter without modifiers, and
// accepts mouse moves after raising MouseMove.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    CommandButton(const core::ControlDef &definition, QWidget *parent);

signals:
    void Click();
    void MouseMove();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace controls
