// SPDX-License-Identifier: MIT
// Shell on Qt: QProcess::startDetached with the path as the program and no arguments.
#include "QtProgramStarter.h"

#include "base/RuntimeError.h"

#include <QProcess>

namespace services {

qint64 QtProgramStarter::start(const QString &programPath, int /*windowStyle*/)
{
    // The window style has no counterpart outside Windows; a new program's window
    // is placed and activated by the window manager.
    if (programPath.isEmpty())
        throw base::RuntimeError(base::ErrorNumber::FileNotFound);
    qint64 pid = 0;
    if (!QProcess::startDetached(programPath, {}, {}, &pid))
        throw base::RuntimeError(base::ErrorNumber::FileNotFound, programPath);
    return pid;
}

} // namespace services
