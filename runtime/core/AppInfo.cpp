// SPDX-License-Identifier: MIT
// The application information every window reads through App.
#include "AppInfo.h"

namespace core {

QString AppInfo::versionNumber() const
{
    return QString::number(Major) + QLatin1Char('.') + QString::number(Minor) + QLatin1Char('.') +
           QString::number(Revision);
}

} // namespace core
