// SPDX-License-Identifier: MIT
// The file or folder the program is started with, as a file manager hands it.
#include "StartPath.h"

#if defined(Q_OS_UNIX)
#include "files/FileDescriptor.h"
#include "files/FileNameCodec.h"
#include "files/PathOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDir>
#include <QFileInfo>
#endif

#include <cstring>

namespace app {

namespace {
#if defined(Q_OS_UNIX)
// Opened to read it, so that a folder the lists could not list is not entered; by a path of
// any length, as a folder the user reached with cd can have.
bool enter(const QByteArray &folder)
{
    const files::FileDescriptor opened(files::PathOpen::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return opened.valid() && ::fchdir(opened.get()) == 0;
}
#endif
} // namespace

std::optional<QByteArray> StartPath::argument(int argc, const char *const argv[])
{
    if (argc < 2 || !argv[1])
        return std::nullopt;
    if (std::strcmp(argv[1], "--") == 0) {
        if (argc < 3 || !argv[2])
            return std::nullopt;
        return QByteArray(argv[2]);
    }
    if (argv[1][0] == '-')
        return std::nullopt;
    return QByteArray(argv[1]);
}

StartPath::StartPath(int argc, const char *const argv[])
{
    const std::optional<QByteArray> given = argument(argc, argv);
    if (!given || given->isEmpty())
        return;
    // The path exactly as given: no shell, no patterns, links followed as the system follows
    // them, a relative path taken from the folder the program was started in.
    const QByteArray &path = *given;
#if defined(Q_OS_UNIX)
    struct stat info = {};
    if (files::PathOpen::status(path.constData(), info) == 0 && S_ISDIR(info.st_mode)) {
        enter(path);
        return;
    }
    if (path.endsWith('/'))
        return; // a folder that is not there
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    if (enter(folder))
        fileName_ = files::FileNameCodec::decode(path.mid(slash + 1));
#else
    // Windows hands the program its arguments in the system's code page.
    const QFileInfo file(QString::fromLocal8Bit(path));
    const QDir folder(file.isDir() ? file.absoluteFilePath() : file.absolutePath());
    if (!folder.isReadable() || !QDir::setCurrent(folder.absolutePath()))
        return;
    if (!file.isDir())
        fileName_ = file.fileName();
#endif
}

} // namespace app
