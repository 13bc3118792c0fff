// SPDX-License-Identifier: MIT
// Started in a folder nobody may read (root included, held to permissions here): the program
// starts in the home folder, and its three lists agree there. Started in a folder deeper
// than the system takes a path in one call: it lists that folder, as the user asked.
#include "DeepFolder.h"
#include "FakeServices.h"
#include "HeldToPermissions.h"
#include "app/Application.h"
#include "app/StartupEnvironment.h"
#include "browser/Form1.h"
#include "controls/DirListBox.h"
#include "controls/FileListBox.h"
#include "controls/Label.h"
#include "core/Runtime.h"
#include "files/BackgroundSnapshot.h"
#include "files/FolderReader.h"

#include <QtTest>

#include <unistd.h>

class StartFolderTest : public QObject {
    Q_OBJECT

private slots:
    void anUnreadableStartFolderGivesWayToHome()
    {
        const QString previousFolder = QDir::currentPath();
        const QByteArray previousHome = qgetenv("HOME");
        QTemporaryDir home, started;
        QVERIFY(home.isValid() && started.isValid());
        QFile icon(home.filePath(QStringLiteral("a.ico")));
        QVERIFY(icon.open(QIODevice::WriteOnly));
        icon.close();
        QVERIFY(QDir::setCurrent(started.path()));
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(started.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir::setCurrent(previousFolder);
            qputenv("HOME", previousHome);
        });
        const HeldToPermissions held;
        QVERIFY(held.active());
        QVERIFY(QFile::setPermissions(started.path(), QFile::WriteOwner | QFile::ExeOwner));
        qputenv("HOME", QFile::encodeName(home.path()));

        const app::StartupEnvironment environment;
        const QString homeFolder = QFileInfo(home.path()).canonicalFilePath();
        QCOMPARE(QDir::currentPath(), homeFolder);

        testing_support::FakeServices fakes;
        app::Application app(fakes.take());
        app.start();
        browser::Form1 &main = *app.runtime().forms().find<browser::Form1>();
        QCOMPARE(main.Dir1->Path(), homeFolder);
        QCOMPARE(main.File1->Path(), homeFolder);
        QCOMPARE(main.File1->ListCount(), 1);
        QVERIFY(fakes.messageBox->shown.empty());
    }

    void aStartFolderDeeperThanOnePathIsListed()
    {
        const QString previousFolder = QDir::currentPath();
        QTemporaryDir place(QDir::currentPath() + QStringLiteral("/deep-XXXXXX"));
        QVERIFY(place.isValid());
        const DeepFolder deep(place.path());
        QVERIFY(deep.isValid());
        for (const char *name : {"b.ico", "a.ico", "c.txt"})
            QVERIFY(deep.makeFile(name));
        for (const char *name : {"sub2", "sub1"})
            QVERIFY(deep.makeFolder(name));
        QVERIFY(deep.enter());
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previousFolder); });

        const app::StartupEnvironment environment;
        QCOMPARE(files::FolderReader::currentFolder(), deep.path()); // stayed where it was started

        testing_support::FakeServices fakes;
        app::Application app(fakes.take());
        // As the program starts: the start folder read ahead, in ranges where it can be.
        app.runtime().folders().readAhead(std::make_unique<files::BackgroundSnapshot>(
            files::FolderReader::currentFolder(), app::Application::startupFilePattern()));
        app.start();
        browser::Form1 &main = *app.runtime().forms().find<browser::Form1>();
        QCOMPARE(main.Dir1->Path(), deep.path());
        QCOMPARE(main.File1->Path(), main.Dir1->Path());
        // The chain from the root down to the folder, then its two subfolders.
        const int levels = int(deep.path().count(QLatin1Char('/')));
        QCOMPARE(main.Dir1->ListCount(), levels + 1 + 2);
        QCOMPARE(main.Dir1->List(levels), deep.path());
        QCOMPARE(main.Dir1->List(levels + 1), deep.path() + QStringLiteral("/sub1"));
        QCOMPARE(main.File1->ListCount(), 2);
        QCOMPARE(main.File1->List(0), QStringLiteral("a.ico"));
        main.File1->setListIndex(1);
        QCOMPARE(main.Label2->Caption(), QStringLiteral("2 \u00ecconos."));
        QVERIFY(fakes.messageBox->shown.empty());
    }
};

QTEST_MAIN(StartFolderTest)
#include "StartFolderTest.moc"
