// SPDX-License-Identifier: MIT
// The drives on Windows: the drive letters, each with its volume label.
#include "DriveLetterVolumeSource.h"

#ifdef Q_OS_WIN
#include <windows.h>

namespace files {

namespace {
// Asks nothing of an empty drive: no "insert a disk" box from the system itself.
class QuietErrors {
public:
    QuietErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~QuietErrors() { SetErrorMode(previous_); }
    QuietErrors(const QuietErrors &) = delete;
    QuietErrors &operator=(const QuietErrors &) = delete;

private:
    UINT previous_;
};

std::wstring rootOf(const Volume &volume)
{
    return QString(volume.root).replace(QLatin1Char('/'), QLatin1Char('\\')).toStdWString();
}
} // namespace

std::vector<Volume> DriveLetterVolumeSource::volumes()
{
    const QuietErrors quiet;
    std::vector<Volume> volumes;
    const DWORD letters = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(letters & (DWORD(1) << i)))
            continue;
        const QChar letter(char16_t(u'a' + i));
        Volume volume{.name = QString(letter) + QLatin1Char(':'),
                      .root = QString(letter.toUpper()) + QStringLiteral(":/")};
        const std::wstring root = rootOf(volume);
        switch (GetDriveTypeW(root.c_str())) {
        case DRIVE_REMOVABLE:
            volume.kind = VolumeKind::Removable;
            break;
        case DRIVE_CDROM:
            volume.kind = VolumeKind::Optical;
            break;
        case DRIVE_REMOTE:
            volume.kind = VolumeKind::Network;
            break;
        default:
            break;
        }
        // Empty drives are listed too; only a fixed or network drive is asked for its label.
        wchar_t label[MAX_PATH + 1] = {};
        if ((volume.kind == VolumeKind::Fixed || volume.kind == VolumeKind::Network) &&
            GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) &&
            label[0] != L'\0')
            volume.name += QStringLiteral(" [") + QString::fromWCharArray(label) + QLatin1Char(']');
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

bool DriveLetterVolumeSource::isReady(const Volume &volume)
{
    const QuietErrors quiet;
    const std::wstring root = rootOf(volume);
    return GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
}

} // namespace files
#endif
