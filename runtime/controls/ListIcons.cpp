// SPDX-License-Identifier: MIT
// The little pictures the drive and folder lists draw beside their entries.
#include "ListIcons.h"

#include "pictures/FilePictureLoader.h"

namespace forms {

namespace {
QIcon read(const char *name)
{
    return FilePictureLoader::read(QStringLiteral(":/forms/") + QLatin1String(name))->toIcon();
}
} // namespace

QIcon ListIcons::folder(bool open)
{
    return read(open ? "folder-open.ico" : "folder-closed.ico");
}

QIcon ListIcons::drive(VolumeKind kind)
{
    switch (kind) {
    case VolumeKind::Removable:
        return read("drive-removable.ico");
    case VolumeKind::Optical:
        return read("drive-optical.ico");
    case VolumeKind::Network:
        return read("drive-network.ico");
    case VolumeKind::Fixed:
        break;
    }
    return read("drive-fixed.ico");
}

} // namespace forms
