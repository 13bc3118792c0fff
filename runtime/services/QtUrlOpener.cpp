// SPDX-License-Identifier: MIT
// Web addresses handed to the desktop, through QDesktopServices or its launcher.
#include "QtUrlOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <array>

namespace services {

namespace {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
// Outside a sandbox, Qt's Unix desktop services hand a web address to the first launcher
// they find: xdg-open, the program $DEFAULT_BROWSER or else $BROWSER names, a desktop's own
// opener (KDE's and GNOME's, counted here on any desktop), or one of a few browsers. Qt 6.4
// to 6.11 look for these same names, in this order. The launcher as a program and the
// arguments it takes before the address; empty where there is none.
QStringList webLauncher()
{
    const auto found = [](const QString &name) { return QStandardPaths::findExecutable(name); };
    if (QString path = found(QStringLiteral("xdg-open")); !path.isEmpty())
        return {path};
    QString named = qEnvironmentVariable("DEFAULT_BROWSER");
    if (named.isEmpty())
        named = qEnvironmentVariable("BROWSER");
    if (QString path = named.isEmpty() ? QString() : found(named); !path.isEmpty())
        return {path};
    if (QString path = found(QStringLiteral("kde-open5")); !path.isEmpty())
        return {path};
    if (QString path = found(QStringLiteral("kfmclient")); !path.isEmpty())
        return {path, QStringLiteral("exec")};
    static constexpr std::array others = {"gnome-open", "google-chrome", "firefox", "mozilla", "opera"};
    for (const char *other : others) {
        if (QString path = found(QString::fromLatin1(other)); !path.isEmpty())
            return {path};
    }
    return {};
}

// In a Flatpak or Snap sandbox Qt asks the desktop portal instead, which needs no launcher here.
bool sandboxed()
{
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

// Before opening an address, Qt 6.4 looks for a sandbox's marker in the runtime folder; with
// none named (outside a desktop session: su, sudo, ssh) it says so on the terminal and makes
// a folder of its own. A sandbox always names one; outside a sandbox the launcher is then
// started here, as Qt would start it, with the environment the program has: no runtime folder
// named in it, as the user gave none.
bool runtimeFolderNamed()
{
    return qgetenv("XDG_RUNTIME_DIR").startsWith('/');
}
#endif
} // namespace

bool QtUrlOpener::open(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (!url.isLocalFile() && !sandboxed()) {
        const QStringList launcher = webLauncher();
        // No launcher: the address cannot be opened, which is no fault the user is told of.
        if (launcher.isEmpty())
            return false;
        if (!runtimeFolderNamed())
            return QProcess::startDetached(launcher.front(), launcher.mid(1) << QString::fromLatin1(url.toEncoded()));
    }
#endif
    return QDesktopServices::openUrl(url);
}

} // namespace services
