// SPDX-License-Identifier: MIT
// MsgBox on Qt: an application-modal QMessageBox with one OK button and no icon.
#include "QtMessageBoxService.h"

#include "windowing/WindowStateKeeper.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace services {

namespace {
// The window that raised the box: the one the user was working in, else one of the
// program's windows in sight.
QWidget *owner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isMinimized())
            return window;
    }
    return nullptr;
}
} // namespace

void QtMessageBoxService::show(const QString &prompt, const QString &title)
{
    // Transient for its owner, as dialogs are, so that the window manager keeps it above
    // and with that window; with a title and a close button only, since a box that could
    // be minimised would leave the program's windows taking no input, with nothing in
    // sight to bring it back.
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, owner(),
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box.setWindowModality(Qt::ApplicationModal); // the program's windows take no input meanwhile
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    // Window managers that offer minimise and maximise anyway (openbox): both are taken back.
    new windowing::WindowStateKeeper(box, Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    box.exec();
}

} // namespace services
