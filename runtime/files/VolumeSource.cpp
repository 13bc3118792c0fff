// SPDX-License-Identifier: MIT
// The drives a user recognises: where they live, how the drive list names them, and
// whether a disk is in them.
#include "VolumeSource.h"

namespace files {

namespace {
// Drive letters and names on Windows are not case-sensitive; folder names elsewhere are.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif

bool isAtOrBelow(const QString &path, const QString &root)
{
    if (!path.startsWith(root, kCase))
        return false;
    return path.size() == root.size() || root.endsWith(QLatin1Char('/')) || path.at(root.size()) == QLatin1Char('/');
}
} // namespace

std::optional<Volume> VolumeSource::holding(const std::vector<Volume> &volumes, const QString &path)
{
    const Volume *best = nullptr;
    for (const Volume &volume : volumes) {
        if (isAtOrBelow(path, volume.root) && (!best || volume.root.size() > best->root.size()))
            best = &volume;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

} // namespace files
