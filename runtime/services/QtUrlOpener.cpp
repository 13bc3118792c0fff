// SPDX-License-Identifier: MIT
// Web addresses opened through QDesktopServices.
#include "QtUrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace forms {

bool QtUrlOpener::open(const QString &address)
{
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace forms
