// SPDX-License-Identifier: MIT
// The forms runtime: application information, services, window instances, event dispatch.
#include "Runtime.h"

#include "DoubleClickGuard.h"

#include <QGuiApplication>

namespace core {

Runtime::Runtime(AppInfo app, services::Services services)
    : app_(std::move(app)), services_(std::move(services)), forms_(*this),
      doubleClicks_(std::make_unique<DoubleClickGuard>())
{
    // The program ends through End and the start-up window's close, never because some
    // other window closed: the toolkit would otherwise quit when its last visible window
    // that counts goes, and a message box without a parent counts.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(doubleClicks_.get());
}

Runtime::~Runtime() = default;

void Runtime::MsgBox(const QString &prompt)
{
    services_.messageBox->show(prompt, app_.Title);
}

void Runtime::End()
{
    endProgram();
    throw EndRequest{};
}

QString Runtime::Dir(const QString &path)
{
    return services_.fileSearch->Dir(path);
}

qint64 Runtime::Shell(const QString &programPath, int windowStyle)
{
    return services_.programStarter->start(programPath, windowStyle);
}

pictures::PicturePtr Runtime::LoadPicture(const QString &path)
{
    return services_.pictureLoader->load(path);
}

void Runtime::endProgram()
{
    if (ending_)
        return;
    ending_ = true; // from here on no handler runs, no close is held back
    forms_.hideAll();
    services_.programExit->exit(0);
}

QString Runtime::errorMessage(const base::RuntimeError &error)
{
    return QStringLiteral("Se ha producido el error '%1' en tiempo de ejecución:\n\n%2")
        .arg(error.number())
        .arg(error.description());
}

void Runtime::reportUnhandled(const base::RuntimeError &error)
{
    services_.messageBox->show(errorMessage(error), app_.Title);
    endProgram();
}

} // namespace core
