// SPDX-License-Identifier: MIT
// The program: its information, its runtime and its three windows.
#include "Application.h"

#include "BuildSettings.h"
#include "browser/Form1.h"

#include <QGuiApplication>

#include <algorithm>

namespace app {

core::AppInfo Application::info()
{
    return {QStringLiteral("Orvanto"), orvanto::build::kVersionMajor, orvanto::build::kVersionMinor,
            orvanto::build::kVersionRevision};
}

QString Application::startupFilePattern()
{
    const auto controls = browser::Form1::Definition().controls;
    const auto list = std::find_if(controls.begin(), controls.end(), [](const core::ControlDef &control) {
        return control.kind == core::ControlKind::FileListBox;
    });
    return list != controls.end() ? QString::fromUtf8(list->pattern) : QString();
}

Application::Application(services::Services services) : runtime_(info(), std::move(services))
{
    runtime_.forms().setStartup<browser::Form1>();
    // The session ending closes the main window, which ends the program at once.
    if (qGuiApp) {
        QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &sessionWatch_,
                         [this](QSessionManager &) { runtime_.endProgram(); });
    }
    // So does the system's request to end (log-off, shutdown, the terminal closed).
    QObject::connect(&endRequests_, &core::TerminationSignals::received, &sessionWatch_,
                     [this] { runtime_.endProgram(); });
}

void Application::start(const QString &fileToChoose)
{
    forms::Form &main = runtime_.forms().startup();
    main.Show();
    if (fileToChoose.isEmpty())
        return;
    QMetaObject::invokeMethod(
        &main,
        [this, fileToChoose] {
            if (auto *browser = runtime_.forms().find<browser::Form1>())
                browser->chooseFile(fileToChoose);
        },
        Qt::QueuedConnection);
}

} // namespace app
