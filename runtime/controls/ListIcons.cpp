// SPDX-License-Identifier: MIT
// The little pictures the drive and folder lists draw beside their entries.
#include "ListIcons.h"

#include "pictures/FilePictureLoader.h"

namespace controls {

namespace {
QIcon read(const char *name)
{
    return pictures::FilePictureLoader::read(QStringLiteral(":/forms/") + QLatin1String(name))->toIcon();
}
} // namespace

QIcon ListIcons::folder(bool open)
{
    return read(open ? "folder-open.ico" : "folder-closed.ico");
}

QIcon ListIcons::drive(files::VolumeKind kind)
{
    switch (kind) {
    case files::VolumeKind::Removable:
        return read("drive-removable.ico");
    case files::VolumeKind::Optical:
        return read("drive-optical.ico");
    case files::VolumeKind::Network:
        return read("drive-network.ico");
    case files::VolumeKind::Fixed:
        break;
    }
    return read("drive-fixed.ico");
}

} // namespace controls
