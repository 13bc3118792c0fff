// SPDX-License-Identifier: MIT
// The program starts in a folder it can list, whatever folder it was started in.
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
};

QTEST_MAIN(StartupEnvironmentTest)
#include "StartupEnvironmentTest.moc"
