// SPDX-License-Identifier: MIT
// Dir over the local file system.
#include "QtFileSearch.h"

#include "base/RuntimeError.h"

#include <QDir>
#include <QFileInfo>

namespace files {

QString QtFileSearch::Dir(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar::Null))
        throw base::RuntimeError(base::ErrorNumber::BadFileName, path);
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QDir::Filters ordinaryFiles = QDir::Files | QDir::NoDotAndDotDot;
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
        QDir folder = info.dir();
        if (!folder.exists())
            return {};
        const QStringList found = folder.entryList({name}, ordinaryFiles, QDir::Name);
        return found.isEmpty() ? QString() : found.first();
    }
    // A plain path: the file itself, if it is an ordinary visible file.
    if (info.isFile() && !info.isHidden())
        return name;
    return {};
}

} // namespace files
