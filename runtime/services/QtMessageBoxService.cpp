// SPDX-License-Identifier: MIT
// MsgBox on Qt: an application-modal QMessageBox with one OK button and no icon.
#include "QtMessageBoxService.h"

#include <QMessageBox>
#include <QPushButton>

namespace forms {

void QtMessageBoxService::show(const QString &prompt, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal); // the program's windows take no input meanwhile
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    box.exec();
}

} // namespace forms
