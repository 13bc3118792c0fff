// SPDX-License-Identifier: MIT
// Reads what the lists show from a folder: its visible subfolders, or its visible ordinary
// files that match a pattern. Names are kept as the user knows them (see FileNameCodec).
#include "FolderReader.h"

#include "NamePattern.h"
#include "base/RuntimeError.h"

#include <QDir>

#ifndef Q_OS_WIN
#include "FileNameCodec.h"
#include "OpenFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {
constexpr int kProgressEvery = 4096; // entries between reports of progress
} // namespace

QString FolderReader::resolve(const QString &base, const QString &path)
{
    const QString p = QDir::fromNativeSeparators(path);
    return QDir::cleanPath(QDir::isAbsolutePath(p) ? p : base + QLatin1Char('/') + p);
}

#ifdef Q_OS_WIN

namespace {
void checkReadable(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw base::RuntimeError(base::ErrorNumber::PathNotFound, folder);
    if (!dir.isReadable())
        throw base::RuntimeError(base::ErrorNumber::PathFileAccess, folder);
}
} // namespace

// Windows keeps names as UTF-16: QDir reads them without loss, and leaves out hidden and
// system files unless asked for them.
std::vector<QString> FolderReader::subfolders(const QString &folder, const Progress & /*progress*/)
{
    checkReadable(folder);
    QDir dir(folder);
    std::vector<QString> names;
    for (QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort))
        names.push_back(std::move(name));
    return names;
}

std::vector<QString> FolderReader::files(const QString &folder, const NamePattern &pattern, const Progress &progress)
{
    checkReadable(folder);
    QDir dir(folder);
    std::vector<QString> names;
    int seen = 0;
    for (QString &name : dir.entryList(QDir::Files, QDir::NoSort)) {
        if (++seen % kProgressEvery == 0 && progress)
            progress();
        if (pattern.matches(name))
            names.push_back(std::move(name));
    }
    return names;
}

QString FolderReader::currentFolder()
{
    return QDir::currentPath();
}

#else

namespace {

[[noreturn]] void fail(int error, const QString &folder)
{
    switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        throw base::RuntimeError(base::ErrorNumber::DeviceUnavailable, folder);
    case ENOMEM:
        throw base::RuntimeError(base::ErrorNumber::OutOfMemory, folder);
    case EACCES: // there, but this user may not read it
    case EPERM:
        throw base::RuntimeError(base::ErrorNumber::PathFileAccess, folder);
    default: // missing, not a folder, name too long, a loop of links
        throw base::RuntimeError(base::ErrorNumber::PathNotFound, folder);
    }
}

enum class Want { Folders, Files };

// One pass of readdir.
template <class Accept>
std::vector<QString> read(const QString &folder, Want want, Accept accept, const FolderReader::Progress &progress)
{
    const QByteArray path = FileNameCodec::encode(folder);
    OpenFolder dir(path.constData());
    if (!dir.valid())
        fail(errno, folder);
    const OpenFolder::Kind wanted = want == Want::Folders ? OpenFolder::Kind::Folder : OpenFolder::Kind::File;
    std::vector<QString> names;
    int seen = 0;
    while (const dirent *entry = dir.next()) {
        if (++seen % kProgressEvery == 0 && progress)
            progress();
        const char *name = entry->d_name;
        if (name[0] == '.') // hidden, and the folder itself and its parent
            continue;
        const auto length = qsizetype(std::strlen(name));
        if (!accept(name, length))
            continue;
        if (dir.kindOf(*entry) == wanted)
            names.push_back(FileNameCodec::decode(QByteArray::fromRawData(name, length)));
    }
    if (errno != 0)
        fail(errno, folder);
    return names;
}

} // namespace

std::vector<QString> FolderReader::subfolders(const QString &folder, const Progress &progress)
{
    const auto everyName = [](const char *, qsizetype) { return true; };
    return read(folder, Want::Folders, everyName, progress);
}

std::vector<QString> FolderReader::files(const QString &folder, const NamePattern &pattern, const Progress &progress)
{
    return read(
        folder, Want::Files, [&](const char *name, qsizetype length) { return pattern.matches(name, length); },
        progress);
}

QString FolderReader::currentFolder()
{
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? FileNameCodec::decode(QByteArray(cwd.get())) : QStringLiteral("/");
}

#endif

} // namespace files
