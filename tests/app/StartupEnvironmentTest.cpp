// SPDX-License-Identifier: MIT
// The program starts in a folder it can list, whatever folder it was started in, on the
// platform the displays it is given allow, and names the toolkit a runtime folder where a
// private one is there.
#include "app/StartupEnvironment.h"

#include "HeldToPermissions.h"

#include <QLibraryInfo>
#include <QScopeGuard>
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

        const app::StartupEnvironment environment;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");

        qputenv("HOME", oldHome);
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(runtime, named ? given : QString());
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
        QTest::newRow("nothing named") << QByteArray() << QByteArray() << QByteArray("xcb") << noDisplay;
        QTest::newRow("both empty") << QByteArray("") << QByteArray("") << QByteArray("xcb") << noDisplay;
        QTest::newRow("X first where it is named") << QByteArray(":31999") << QByteArray("served") << QByteArray("xcb")
                                                   << QStringLiteral("no se puede abrir la pantalla :31999");
        QTest::newRow("Wayland alone, by name")
            << QByteArray() << QByteArray("served") << QByteArray("wayland") << QString();
        QTest::newRow("Wayland alone, by path, DISPLAY empty")
            << QByteArray("") << QByteArray("served-path") << QByteArray("wayland") << QString();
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
    // A Unix socket listening at the path, as a compositor's; -1 if it cannot be made.
    static int listeningSocket(const QByteArray &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::size_t(path.size()) >= sizeof address.sun_path)
            return -1;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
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
        return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
    }
};

QTEST_MAIN(StartupEnvironmentTest)
#include "StartupEnvironmentTest.moc"
