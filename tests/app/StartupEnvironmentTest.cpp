// SPDX-License-Identifier: MIT
// The program starts in a folder it can list, whatever folder it was started in, and names
// the toolkit a runtime folder where a private one is there.
#include "StartupEnvironment.h"

#include <QtTest>

#include <unistd.h>

class StartupEnvironmentTest : public QObject {
    Q_OBJECT

private slots:
    void startsInAListableFolder_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("homeUsable");
        QTest::newRow("current folder removed") << "remove" << true;
        QTest::newRow("current folder unreadable") << "unreadable" << true;
        QTest::newRow("current folder removed, home gone too") << "remove" << false;
    }

    void startsInAListableFolder()
    {
        QFETCH(QString, damage);
        QFETCH(bool, homeUsable);
        if (damage == QLatin1String("unreadable") && geteuid() == 0)
            QSKIP("root reads every folder; an unreadable folder cannot be made here");
        const QByteArray oldHome = qgetenv("HOME");
        const QString oldFolder = QDir::currentPath();
        QTemporaryDir home, started;
        QVERIFY(QDir::setCurrent(started.path()));
        if (damage == QLatin1String("remove"))
            QVERIFY(QDir().rmdir(started.path()));
        else
            QVERIFY(QFile::setPermissions(started.path(), QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("HOME", homeUsable ? home.path().toLocal8Bit() : QByteArray("/nonexistent/home"));

        const StartupEnvironment environment;

        char buffer[4096];
        const QString now = QString::fromLocal8Bit(getcwd(buffer, sizeof buffer));
        qputenv("HOME", oldHome);
        QDir::setCurrent(oldFolder);
        QFile::setPermissions(started.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(now, homeUsable ? QFileInfo(home.path()).canonicalFilePath() : QStringLiteral("/"));
        QVERIFY(environment.problem().isEmpty()); // offscreen was named: no display needed
    }

    // Outside a session no runtime folder is named: the home folder is named when it is the
    // user's alone, so that the toolkit makes none of its own; any other is left alone.
    void namesAPrivateHomeAsTheRuntimeFolder_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("named");
        QTest::newRow("private") << "private" << true;
        QTest::newRow("readable by others") << "shared" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("holding the sandbox's marker") << "marker" << false;
        QTest::newRow("a relative path") << "relative" << false;
    }

    void namesAPrivateHomeAsTheRuntimeFolder()
    {
        QFETCH(QString, home);
        QFETCH(bool, named);
        const QString session = QStringLiteral("/run/user/%1").arg(geteuid());
        if (QFileInfo(session).isDir())
            QSKIP("the system made this user a session folder, which comes first");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkdir(folder));
        const auto privateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        QVERIFY(QFile::setPermissions(folder, home == QLatin1String("shared")
                                                  ? privateMode | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                  : privateMode));
        QString given = folder;
        if (home == QLatin1String("link")) {
            given = dir.filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(folder, given));
        } else if (home == QLatin1String("marker")) {
            QFile marker(folder + QStringLiteral("/flatpak-info"));
            QVERIFY(marker.open(QIODevice::WriteOnly));
        } else if (home == QLatin1String("relative")) {
            given = QDir::current().relativeFilePath(folder);
        }
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("HOME", given.toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");

        const StartupEnvironment environment;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");

        qputenv("HOME", oldHome);
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(runtime, named ? given : QString());
    }
};

QTEST_MAIN(StartupEnvironmentTest)
#include "StartupEnvironmentTest.moc"
