// SPDX-License-Identifier: MIT
// Web addresses opened through QDesktopServices.
#include "QtUrlOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <array>

namespace services {

namespace {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
// Outside a sandbox, Qt's Unix desktop services hand a web address to the first launcher
// they find: xdg-open, the program $DEFAULT_BROWSER or else $BROWSER names, a desktop's own
// opener (KDE's and GNOME's, counted here on any desktop), or one of a few browsers. With
// none of them there is nothing to hand the address to, and Qt would say so on the terminal.
// Qt 6.4 to 6.11 look for these same names.
bool webLauncherFound()
{
    static constexpr std::array launchers = {"xdg-open",      "kde-open5", "kfmclient", "gnome-open",
                                             "google-chrome", "firefox",   "mozilla",   "opera"};
    for (const char *launcher : launchers) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(launcher)).isEmpty())
            return true;
    }
    QString named = qEnvironmentVariable("DEFAULT_BROWSER");
    if (named.isEmpty())
        named = qEnvironmentVariable("BROWSER");
    return !named.isEmpty() && !QStandardPaths::findExecutable(named).isEmpty();
}

// In a Flatpak or Snap sandbox Qt asks the desktop portal instead, which needs no launcher here.
bool sandboxed()
{
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}
#endif
} // namespace

bool QtUrlOpener::open(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // No launcher: the address cannot be opened, which is no fault the user is told of.
    if (!url.isLocalFile() && !sandboxed() && !webLauncherFound())
        return false;
#endif
    return QDesktopServices::openUrl(url);
}

} // namespace services
