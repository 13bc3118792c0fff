// SPDX-License-Identifier: MIT
// The drives on Linux and other Unix systems: the mounted volumes that hold the user's
// files, read from the kernel's mount table, with their labels.
#pragma once

#include "VolumeSource.h"

#include <QByteArray>

#include <functional>
#include <set>

namespace files {

class MountedVolumeSource final : public VolumeSource {
public:
    explicit MountedVolumeSource(QString mountTable = QStringLiteral("/proc/self/mountinfo"),
                                 QString labelFolder = QStringLiteral("/dev/disk/by-label"));

    std::vector<Volume> volumes() override;
    bool isReady(const Volume &volume) override;
    bool hasLeft(const QString &name) override;

    // The volumes a user recognises in the text of a mount table (mountinfo format):
    // the root file system, the disks, removable media and network shares, never the
    // kernel's own file systems, system folders or packaged images. `labelOf` gives a
    // device's label, or the empty text.
    static std::vector<Volume> fromMountTable(const QByteArray &table,
                                              const std::function<QString(const QString &device)> &labelOf);

private:
    QString labelOf(const QString &device) const;

    QString mountTable_;
    QString labelFolder_;
    std::set<QString> listedBefore_; // every name listed in this run
    std::set<QString> listedLast_;
};

} // namespace files
