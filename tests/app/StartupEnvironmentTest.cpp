// SPDX-License-Identifier: MIT
// The program starts in a folder it can list, whatever folder it was started in, on the
// platform the displays it is given allow, and keeps the toolkit from making a runtime folder
// of its own without naming it one.
#include "app/StartupEnvironment.h"

#include "HeldToPermissions.h"

#include <QLibraryInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

class StartupEnvironmentTest : public QObject {
    Q_OBJECT

private slots:
    void startsInAListableFolder_data()
    {
        // A row with homeUsable false points HOME at a path that does not exist, so neither the
        // current folder nor the home can serve and "/" is the expected result.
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
        // Root is held to the folder's permissions as everyone is.
        const HeldToPermissions held;
        QVERIFY(held.active());
        const QByteArray oldHome = qgetenv("HOME");
        const QString oldFolder = QDir::currentPath();
        QTemporaryDir home, started;
        QVERIFY(QDir::setCurrent(started.path()));
        if (damage == QLatin1String("remove"))
            QVERIFY(QDir().rmdir(started.path()));
        else
            QVERIFY(QFile::setPermissions(started.path(), QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("HOME", homeUsable ? home.path().toLocal8Bit() : QByteArray("/nonexistent/home"));

        const app::StartupEnvironment environment;

        char buffer[4096];
        const QString now = QString::fromLocal8Bit(getcwd(buffer, sizeof buffer));
        qputenv("HOME", oldHome);
        QDir::setCurrent(oldFolder);
        QFile::setPermissions(started.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(now, homeUsable ? QFileInfo(home.path()).canonicalFilePath() : QStringLiteral("/"));
        QVERIFY(environment.problem().isEmpty()); // offscreen was named: no display needed
    }

    // Outside a session no runtime folder is named (unset, empty or relative): while the toolkit
    // starts, its own look for one (Qt's, called here as Qt calls it) says nothing and makes
    // nothing, in the temporary folder or the current one, and what else is said is said; once
    // it has started, both variables are as they were, set or not. A folder named is left alone.
    void quietsTheToolkitsRuntimeFolderLookup_data()
    {
        QTest::addColumn<QString>("runtime"); // "unset", "", a relative name, or "private"
        QTest::addColumn<bool>("tmpSet");
        QTest::newRow("unset") << "unset" << true;
        QTest::newRow("unset, no TMPDIR") << "unset" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("relative") << "run" << true;
        QTest::newRow("a private folder named") << "private" << true;
    }

    void quietsTheToolkitsRuntimeFolderLookup()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, tmpSet);
        QTemporaryDir dir;
        const QString tmp = dir.filePath(QStringLiteral("tmp"));
        const QString work = dir.filePath(QStringLiteral("work"));
        const QString own = dir.filePath(QStringLiteral("own"));
        QVERIFY(QDir().mkdir(tmp) && QDir().mkdir(work) && QDir().mkdir(own));
        QVERIFY(QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QString oldFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        const QStringList names = {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("TMPDIR")};
        QHash<QString, QByteArray> saved;
        for (const QString &name : names) {
            if (qEnvironmentVariableIsSet(name.toLatin1().constData()))
                saved.insert(name, qgetenv(name.toLatin1().constData()));
        }
        if (runtime == QLatin1String("unset"))
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", (runtime == QLatin1String("private") ? own : runtime).toLocal8Bit());
        const bool runtimeSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
        if (tmpSet)
            qputenv("TMPDIR", tmp.toLocal8Bit());
        else
            qunsetenv("TMPDIR");
        said().clear();
        const QtMessageHandler before = qInstallMessageHandler(record);

        QString found;
        QStringList during;
        {
            app::StartupEnvironment environment;
            found = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
            qWarning("something else");
            during = said();
            environment.toolkitStarted();
        }
        const bool runtimeSetAfter = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const QByteArray runtimeAfter = qgetenv("XDG_RUNTIME_DIR");
        const bool tmpSetAfter = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray tmpAfter = qgetenv("TMPDIR");

        qInstallMessageHandler(before);
        QDir::setCurrent(oldFolder);
        for (const QString &name : names) {
            if (saved.contains(name))
                qputenv(name.toLatin1().constData(), saved.value(name));
            else
                qunsetenv(name.toLatin1().constData());
        }
        QCOMPARE(during, QStringList{QStringLiteral("something else")});
        QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        if (runtime == QLatin1String("private"))
            QCOMPARE(found, own);
        QCOMPARE(runtimeSetAfter, runtimeSet);
        QCOMPARE(runtimeAfter, runtimeBefore);
        QCOMPARE(tmpSetAfter, tmpSet);
        QCOMPARE(tmpAfter, tmpSet ? tmp.toLocal8Bit() : QByteArray());
    }

    // The platform asked of Qt, or the one line that says why the program cannot start, for
    // the displays the surroundings name. A Wayland display is served by a socket the test
    // listens on; the X displays named here are served by nobody.
    void choosesThePlatformForTheDisplays_data()
    {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QString>("problem");
        const QString noDisplay = QStringLiteral("no hay pantalla: la variable DISPLAY no está definida");
        // A null QByteArray means the variable is not set, an empty one that it is set to nothing;
        // both count as no display.
        QTest::newRow("nothing named") << QByteArray() << QByteArray() << QByteArray("xcb") << noDisplay;
        QTest::newRow("both empty") << QByteArray("") << QByteArray("") << QByteArray("xcb") << noDisplay;
        // The Wayland socket is being served in this row, yet DISPLAY decides: xcb is chosen and
        // its failure reported, with no fallback to Wayland.
        QTest::newRow("X first where it is named") << QByteArray(":31999") << QByteArray("served") << QByteArray("xcb")
                                                   << QStringLiteral("no se puede abrir la pantalla :31999");
        QTest::newRow("Wayland alone, by name")
            << QByteArray() << QByteArray("served") << QByteArray("wayland") << QString();
        QTest::newRow("Wayland alone, by path, DISPLAY empty")
            << QByteArray("") << QByteArray("served-path") << QByteArray("wayland") << QString();
        // The null platform expects QT_QPA_PLATFORM to stay unset when the only display named
        // cannot be reached.
        QTest::newRow("Wayland nobody serves") << QByteArray() << QByteArray("nadie") << QByteArray()
                                               << QStringLiteral("no se puede abrir la pantalla Wayland nadie");
    }

    void choosesThePlatformForTheDisplays()
    {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(QByteArray, platform);
        QFETCH(QString, problem);
        if (display.isEmpty() && !wayland.isEmpty() && !waylandPluginInstalled())
            QSKIP("Qt's Wayland plugin (qt6-wayland) is not installed");
        QTemporaryDir runtime;
        const QByteArray socketPath = QFile::encodeName(runtime.filePath(QStringLiteral("served")));
        const int compositor = listeningSocket(socketPath);
        QVERIFY(compositor >= 0);
        const auto closeSocket = qScopeGuard([compositor] { ::close(compositor); });
        if (wayland == "served-path")
            wayland = socketPath;
        const QStringList names = {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                   QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("QT_QPA_PLATFORM")};
        QHash<QString, QByteArray> saved;
        for (const QString &name : names) {
            if (qEnvironmentVariableIsSet(name.toLatin1().constData()))
                saved.insert(name, qgetenv(name.toLatin1().constData()));
        }
        const auto set = [](const char *name, const QByteArray &value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("DISPLAY", display);
        set("WAYLAND_DISPLAY", wayland);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qunsetenv("QT_QPA_PLATFORM");

        const app::StartupEnvironment environment;
        const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
        for (const QString &name : names)
            set(name.toLatin1().constData(), saved.value(name));
        QCOMPARE(environment.problem(), problem);
        QCOMPARE(chosen, platform);
    }

    // A platform the user names is left to Qt, display or none.
    void aPlatformTheUserNamesIsKept()
    {
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray before = qgetenv("QT_QPA_PLATFORM");
        qunsetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const app::StartupEnvironment environment;
        const QByteArray after = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", before);
        if (!display.isNull())
            qputenv("DISPLAY", display);
        QCOMPARE(after, QByteArray("offscreen"));
        QVERIFY(environment.problem().isEmpty());
    }

private:
    static QStringList &said()
    {
        static QStringList messages;
        return messages;
    }
    static void record(QtMsgType /*type*/, const QMessageLogContext & /*context*/, const QString &message)
    {
        said() << message;
    }

    // A Unix socket listening at the path, as a compositor's; -1 if it cannot be made.
    static int listeningSocket(const QByteArray &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Equal length is refused too, since the terminating zero needs a byte: with the 108 bytes
        // Linux gives sun_path, a path of 107 fits and one of 108 does not.
        if (std::size_t(path.size()) >= sizeof address.sun_path)
            return -1;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        // Nothing ever accepts on this socket. Once it listens, the kernel completes a client's
        // connect by itself, up to the backlog.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 &&
            (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Where the Wayland platform plugin would be, by the name Debian's qt6-wayland gives it.
    static bool waylandPluginInstalled()
    {
        const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
        // A missing platforms folder gives an empty list as well, and so counts as not installed.
        return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
    }
};

// The application object is built before the slots run, so this process already has its platform
// and the changes to QT_QPA_PLATFORM above do not alter it.
QTEST_MAIN(StartupEnvironmentTest)
#include "StartupEnvironmentTest.moc"
