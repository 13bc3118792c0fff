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
#include <xcb/xcb.h>
#endif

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
    // title bar, which Wayland does not.
    qputenv("QT_QPA_PLATFORM", "xcb");
    const char *display = std::getenv("DISPLAY");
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
