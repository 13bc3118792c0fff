// SPDX-License-Identifier: MIT
// Orvanto's entry point.
#include "Application.h"
#include "StartupEnvironment.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    const StartupEnvironment environment(argc, argv);
    if (const QString problem = environment.problem(); !problem.isEmpty()) {
        std::fprintf(stderr, "orvanto: %s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    QApplication qtApp(argc, argv);
    Application app(forms::Services::standard());
    app.start();
    return QApplication::exec();
}
