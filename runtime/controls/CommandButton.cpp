// SPDX-License-Identifier: MIT
// A command button.
#include "CommandButton.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace controls {

CommandButton::CommandButton(const core::ControlDef &definition, QWidget *parent)
    : QPushButton(QString::fromUtf8(definition.caption), parent)
{
    setMouseTracking(true);
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &CommandButton::Click);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button, as Space does; the toolkit leaves that to dialogs.
    // A window's own Enter shortcut (a default button) comes first and never gets here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    // The button takes the pointer's moves itself; they never reach the window's surface.
    event->accept();
    emit MouseMove();
}

} // namespace controls
