// SPDX-License-Identifier: MIT
// Started in a folder nobody may read (root included, held to permissions here): the program
// starts in the home folder, and its three lists agree there.
#include "Application.h"
#include "FakeServices.h"
#include "Form1.h"
#include "HeldToPermissions.h"
#include "StartupEnvironment.h"
#include "controls/DirListBox.h"
#include "controls/FileListBox.h"

#include <QtTest>

#include <dirent.h>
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
        QVERIFY(QFile::setPermissions(started.path(), QFile::WriteOwner | QFile::ExeOwner));
        if (DIR *dir = ::opendir(".")) {
            ::closedir(dir);
            QSKIP("this process reads folders whatever their permissions");
        }
        qputenv("HOME", QFile::encodeName(home.path()));

        const StartupEnvironment environment;
        const QString homeFolder = QFileInfo(home.path()).canonicalFilePath();
        QCOMPARE(QDir::currentPath(), homeFolder);

        testing_support::FakeServices fakes;
        Application app(fakes.take());
        app.start();
        Form1 &main = *app.runtime().forms().find<Form1>();
        QCOMPARE(main.Dir1->Path(), homeFolder);
        QCOMPARE(main.File1->Path(), homeFolder);
        QCOMPARE(main.File1->ListCount(), 1);
        QVERIFY(fakes.messageBox->shown.empty());
    }
};

QTEST_MAIN(StartFolderTest)
#include "StartFolderTest.moc"
