// SPDX-License-Identifier: MIT
// What the program needs of its surroundings before Qt starts.
#include "StartupEnvironment.h"

#include "DisplayBuses.h"

#include <cstdlib>

#if defined(Q_OS_UNIX)
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if ORVANTO_HAVE_XCB
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <sys/socket.h>
#include <sys/un.h>
#include <xcb/xcb.h>

#include <cstring>
#endif

namespace app {

namespace {
#if defined(Q_OS_UNIX)
bool listable(const char *folder)
{
    DIR *dir = opendir(folder);
    if (!dir)
        return false;
    closedir(dir);
    return true;
}

// A folder of the user's alone, as the toolkit wants its runtime folder.
bool privateFolder(const QByteArray &folder, uid_t user)
{
    struct stat info = {};
    return folder.startsWith('/') && ::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == user && (info.st_mode & 07777) == 0700;
}
#endif

#if ORVANTO_HAVE_XCB
// Whether Qt can find a platform plugin for Wayland (Debian's qt6-wayland), looked for where
// Qt looks, by the plugins' own metadata, which is read without loading them.
bool waylandPluginInstalled()
{
    QStringList folders;
    if (const QString named = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !named.isEmpty())
        folders << named;
    for (const QString &path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString &folder : std::as_const(folders)) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList(QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            if (!meta.value(QStringLiteral("IID")).toString().contains(QLatin1String("QPlatformIntegrationFactory")))
                continue;
            const QJsonArray keys =
                meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
            for (const auto &key : keys) {
                if (key.toString().compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

// Whether a compositor listens on the socket WAYLAND_DISPLAY names: a path, or a name in the
// runtime folder. Without this, Qt's own failure to connect ends in an abort.
bool waylandReachable(const char *name)
{
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true; // a connection handed over by the compositor, which only Qt may use
    QByteArray path(name);
    if (!path.startsWith('/')) {
        const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeFolder.isEmpty())
            return false; // where the Wayland library looks for a name, and gives up without it
        path = runtimeFolder + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}
#endif
} // namespace

StartupEnvironment::StartupEnvironment()
{
    ensureListableWorkingFolder();
    keepToolkitFromWriting();
    checkDisplay();
}

void StartupEnvironment::ensureListableWorkingFolder()
{
#if defined(Q_OS_UNIX)
    // The lists start at the current folder; one that was removed or cannot be read
    // would leave them empty, so start in the home folder, or else at the root.
    // A removed folder still opens, empty; getcwd tells that it is gone. Its path may be
    // longer than any buffer of a set size: the folder is listed all the same.
    char *const cwd = getcwd(nullptr, 0);
    const bool there = cwd != nullptr;
    std::free(cwd);
    if (there && listable("."))
        return;
    const char *home = std::getenv("HOME");
    if (home && *home && listable(home) && chdir(home) == 0)
        return;
    if (chdir("/") != 0)
        return; // nowhere better to go; the lists report what they cannot read
#endif
}

void StartupEnvironment::keepToolkitFromWriting()
{
#if defined(Q_OS_LINUX)
    // Outside a desktop session (su, ssh, a bare X server) the toolkit would write on its own:
    // Qt creates /tmp/runtime-$USER when XDG_RUNTIME_DIR is not set (and falls back to it
    // when the variable names a folder it cannot use), and the D-Bus library starts a
    // message bus of its own (dbus-launch, which writes under the home folder) when no
    // session bus is named. The first is avoided where the system made the user a runtime
    // folder; the second always.
    //
    // What asks for the runtime folder is the toolkit's test for running inside a Flatpak
    // sandbox (a file "flatpak-info" in it), made when the platform starts and again when
    // a web address is opened; a sandbox always names its runtime folder, so outside one
    // any private folder answers the same. It must already be there, belong to the user
    // and be theirs alone (mode 0700, no link), or the toolkit warns and makes its own:
    // the session's folder where the system made one, else the home folder when it is
    // private (as root's is, and a new user's on Debian 12 and later).
    const uid_t user = geteuid();
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray session = "/run/user/" + QByteArray::number(user);
        for (const QByteArray &folder : {session, qgetenv("HOME")}) {
            // A folder that holds that file would tell the toolkit it runs in a sandbox.
            if (privateFolder(folder, user) && ::access((folder + "/flatpak-info").constData(), F_OK) != 0) {
                qputenv("XDG_RUNTIME_DIR", folder);
                break;
            }
        }
    }
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        // D-Bus looks for the session's bus in the runtime folder before it launches one.
        const QByteArray bus = qgetenv("XDG_RUNTIME_DIR") + "/bus";
        struct stat info = {};
        if (::stat(bus.constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
            useBusesOfDisplay();
    }
#endif
}

void StartupEnvironment::useBusesOfDisplay()
{
    // Where the D-Bus library would launch a bus, it first takes one that the X display names
    // (X11 autolaunch); that one is taken here, and none is launched. A screen reader finds the
    // program only through a session bus: Qt asks it for the accessibility bus, and reads the
    // root window's address of that bus only once a session bus is connected.
    const QByteArray published = DisplayBuses::read(std::getenv("DISPLAY")).sessionBus;
    qputenv("DBUS_SESSION_BUS_ADDRESS", published.isEmpty() ? QByteArray("disabled:") : published);
}

void StartupEnvironment::checkDisplay()
{
#if ORVANTO_HAVE_XCB
    if (std::getenv("QT_QPA_PLATFORM"))
        return; // the user chose; Qt reports its own problems
    // X11 (or XWayland) lets the program centre its windows and show its icon in the
    // title bar, which Wayland does not: it comes first wherever an X display is named.
    const char *display = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && wayland && *wayland) {
        if (!waylandPluginInstalled()) {
            problem_ = QStringLiteral("no hay pantalla X11 y falta el complemento Wayland de Qt: "
                                      "instale el paquete qt6-wayland");
            return;
        }
        if (!waylandReachable(wayland)) {
            problem_ = QStringLiteral("no se puede abrir la pantalla Wayland %1").arg(QString::fromLocal8Bit(wayland));
            return;
        }
        qputenv("QT_QPA_PLATFORM", "wayland");
        return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!display || !*display) {
        problem_ = QStringLiteral("no hay pantalla: la variable DISPLAY no está definida");
        return;
    }
    xcb_connection_t *connection = xcb_connect(display, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable)
        problem_ = QStringLiteral("no se puede abrir la pantalla %1").arg(QString::fromLocal8Bit(display));
#endif
}

} // namespace app
