// SPDX-License-Identifier: MIT
// A command button.
#include "CommandButton.h"

#include <QMouseEvent>

namespace forms {

CommandButton::CommandButton(const ControlDef &definition, QWidget *parent)
    : QPushButton(QString::fromUtf8(definition.caption), parent)
{
    setMouseTracking(true);
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

void CommandButton::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    // The button takes the pointer's moves itself; they never reach the window's surface.
    event->accept();
    emit MouseMove();
}

} // namespace forms
