// SPDX-License-Identifier: MIT
// Orvanto's entry point.
#include "Application.h"
#include "BuildSettings.h"
#include "StandardServices.h"
#include "StartPath.h"
#include "StartupEnvironment.h"
#include "files/BackgroundSnapshot.h"
#include "files/FolderReader.h"
#include "files/NameOrder.h"
#include "forms/FontConfigReadAhead.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <array>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // A file or folder on the command line, as a file manager hands it: the program starts in
    // that folder, and chooses the file there once its window is shown.
    const app::StartPath given(argc, argv);
    // The lists show the folder the program starts in: read it while the toolkit sets itself up.
    // The read reads no environment (IndexedFolderTest), so it races with none of the changes
    // that StartupEnvironment and the toolkit make to it.
    auto startFolder = std::make_unique<files::BackgroundSnapshot>(files::FolderReader::currentFolder(),
                                                                   app::Application::startupFilePattern());
    app::StartupEnvironment environment;
    if (const QString problem = environment.problem(); !problem.isEmpty()) {
        std::fprintf(stderr, "orvanto: %s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    // So is the font configuration, once the program's own changes to its environment are made.
    forms::FontConfigReadAhead fontConfig;
    // The toolkit reads no command line: it gets the program's name alone, so its own
    // options (-reverse, -style, -geometry, -platform...) change nothing, and a path is
    // never taken for one of them. QT_QPA_PLATFORM still chooses the platform.
    static char fallbackName[] = "orvanto";
    int toolkitArgc = 1;
    std::array<char *, 2> toolkitArgv = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication qtApp(toolkitArgc, toolkitArgv.data());
    // Docks and task bars pair a window with its launcher: on X11 by the class of WM_CLASS,
    // which is the application's name (the desktop entry's StartupWMClass), whatever the
    // executable is called; on Wayland, and for KDE on X11, by the desktop entry's name.
    QCoreApplication::setApplicationName(QStringLiteral("orvanto"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(orvanto::build::kDesktopId));
    // The process's locale is set up now: the names read ahead may be sorted by it.
    startFolder->sortIn(files::NameOrder::locale());
    fontConfig.wait();
    // Now that no thread of the program reads the environment.
    environment.toolkitStarted();
    // The program speaks Spanish whatever the user's locale, and so do the toolkit's own
    // texts (the colour dialog's buttons and labels).
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);
    app::Application app(app::StandardServices::make());
    app.runtime().folders().readAhead(std::move(startFolder));
    app.start(given.fileName());
    return QApplication::exec();
}
