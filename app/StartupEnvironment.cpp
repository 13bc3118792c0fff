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

bool isSocket(const QByteArray &path)
{
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}
#endif

// The handler before quietOnRuntimeFolder, to which everything else goes.
QtMessageHandler handlerBefore = nullptr;

// While the toolkit starts with no runtime folder named: what it says of the folder it
// looks for goes unsaid; everything else is said as before.
void quietOnRuntimeFolder(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Warnings, and the errors of the folder it cannot make.
    if ((type == QtWarningMsg || type == QtCriticalMsg) && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (handlerBefore)
        handlerBefore(type, context, message);
}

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
    checkDisplay();
    keepToolkitFromWriting();
#if ORVANTO_HAVE_XCB
    if (display_)
        xcb_disconnect(display_);
    display_ = nullptr;
#endif
}

StartupEnvironment::~StartupEnvironment()
{
    toolkitStarted();
}

void StartupEnvironment::toolkitStarted()
{
    if (forStartOnly_.empty())
        return;
    qInstallMessageHandler(handlerBefore);
    for (const Saved &saved : forStartOnly_) {
        if (saved.set)
            qputenv(saved.name, saved.value);
        else
            qunsetenv(saved.name);
    }
    forStartOnly_.clear();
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
    // Qt before 6.8 creates a runtime folder of its own when XDG_RUNTIME_DIR names none, and
    // the D-Bus library starts a message bus of its own (dbus-launch, which writes under the
    // home folder) when no session bus is named. Neither is let happen, and nothing the
    // program changes for it reaches the programs it starts: the runtime folder is never
    // named, and the bus named is the user's own, or none.
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    if (!runtimeFolder.startsWith('/'))
        quietRuntimeFolderLookup();
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        // D-Bus looks for the session's bus in the runtime folder before it launches one.
        if (!runtimeFolder.startsWith('/') || !isSocket(runtimeFolder + "/bus"))
            useBusesOfSession();
    }
#endif
}

void StartupEnvironment::quietRuntimeFolderLookup()
{
#if defined(Q_OS_LINUX)
    // What asks for the runtime folder is Qt 6.4's test for running inside a Flatpak sandbox
    // (a file "flatpak-info" in it), made while the platform starts and again when a web
    // address is opened; a sandbox always names its runtime folder, so outside one no
    // folder answers otherwise. With none named the toolkit says so on the terminal and
    // makes "runtime-USER" in the temporary folder. No folder of the user's alone can be
    // counted on to be there (a home readable by others, no home at all), and none may be
    // made: so for the toolkit's start alone the temporary folder is the null device, in
    // which nothing can be made, and what the toolkit says of the runtime folder meanwhile
    // goes unsaid. toolkitStarted() puts both back before the program can start another;
    // web addresses are then opened without the toolkit's test (QtUrlOpener).
    for (const char *name : {"TMPDIR", "XDG_RUNTIME_DIR"})
        forStartOnly_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    qputenv("TMPDIR", "/dev/null");
    // An empty or relative name counts as none; a relative one might be made in the current folder.
    qunsetenv("XDG_RUNTIME_DIR");
    handlerBefore = qInstallMessageHandler(quietOnRuntimeFolder);
#endif
}

void StartupEnvironment::useBusesOfSession()
{
#if defined(Q_OS_LINUX)
    // Where a session runs for the user, its bus is in the system's session folder, where
    // D-Bus looks only when that folder is named as the runtime folder.
    const QByteArray session = "/run/user/" + QByteArray::number(geteuid());
    if (!qgetenv("XDG_RUNTIME_DIR").startsWith('/') && privateFolder(session, geteuid()) &&
        isSocket(session + "/bus")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + session + "/bus");
        return;
    }
#endif
    // Where the D-Bus library would launch a bus, it first takes one that the X display names
    // (X11 autolaunch); that one is taken here, and none is launched. A screen reader finds the
    // program only through a session bus: Qt asks it for the accessibility bus, and reads the
    // root window's address of that bus only once a session bus is connected.
#if ORVANTO_HAVE_XCB
    const QByteArray published =
        (display_ ? DisplayBuses::read(display_) : DisplayBuses::read(std::getenv("DISPLAY"))).sessionBus;
#else
    const QByteArray published = DisplayBuses::read(std::getenv("DISPLAY")).sessionBus;
#endif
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
    // Kept open for reading the buses the display names, if need be: one connection for both.
    display_ = xcb_connect(display, nullptr);
    if (xcb_connection_has_error(display_) != 0) {
        xcb_disconnect(display_);
        display_ = nullptr;
        problem_ = QStringLiteral("no se puede abrir la pantalla %1").arg(QString::fromLocal8Bit(display));
    }
#endif
}

} // namespace app
