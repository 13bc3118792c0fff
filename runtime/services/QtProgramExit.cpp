// SPDX-License-Identifier: MIT
// Ends Qt's event loop with the given status.
#include "QtProgramExit.h"

#include <QCoreApplication>

namespace services {

void QtProgramExit::exit(int status)
{
    QCoreApplication::exit(status);
}

} // namespace services
