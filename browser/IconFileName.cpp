// SPDX-License-Identifier: MIT
// The full path of a chosen file and the test that its name ends in "ico".
#include "IconFileName.h"

#include <QDir>

namespace browser {

QString IconFileName::fullPath(const QString &folder, const QString &name)
{
    // The platform's own separator: on Linux a "\" would be part of a file name.
    // Qt writes "/" on every platform, so a folder ending in it is a root too.
    const QChar separator = QDir::separator();
    if (folder.endsWith(separator) || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + separator + name;
}

bool IconFileName::endsInIco(const QString &path)
{
    const QString last = path.right(3);
    return last.toUpper() == QLatin1String("ICO") || last.toLower() == QLatin1String("ico");
}

} // namespace browser
