// SPDX-License-Identifier: MIT
// Orvanto's entry point.
#include "Application.h"
#include "FolderReadAhead.h"
#include "FolderReader.h"
#include "StartupEnvironment.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // The lists show the folder the program starts in: read it while the toolkit sets itself up.
    auto startFolder = std::make_unique<forms::FolderReadAhead>(forms::FolderReader::currentFolder());
    const StartupEnvironment environment(argc, argv);
    if (const QString problem = environment.problem(); !problem.isEmpty()) {
        std::fprintf(stderr, "orvanto: %s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    QApplication qtApp(argc, argv);
    // The program speaks Spanish whatever the user's locale, and so do the toolkit's own
    // texts (the colour dialog's buttons and labels).
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);
    Application app(forms::Services::standard());
    app.runtime().listings().readAhead(std::move(startFolder));
    app.start();
    return QApplication::exec();
}
