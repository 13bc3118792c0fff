// SPDX-License-Identifier: MIT
// The drives a user recognises: where they live, how the drive list names them, and
// whether a disk is in them.
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace files {

enum class VolumeKind { Fixed, Removable, Optical, Network };

struct Volume {
    QString name; // as the drive list shows it: the mount point or letter, and the label
    QString root; // the folder at its top, with '/' separators ("/", "/media/ana/USB", "C:/")
    VolumeKind kind = VolumeKind::Fixed;
};

class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    // The volumes to offer, in the order the drive list shows them.
    virtual std::vector<Volume> volumes() = 0;
    // True when the volume can be read now (a disk is in, the share answers).
    virtual bool isReady(const Volume &volume) = 0;
    // True when `name` is how a drive was listed before that the last volumes() no longer
    // lists: its disk was taken out or it was unmounted. Such a drive is not ready, even
    // where its name still reads as a folder (an empty mount point).
    virtual bool hasLeft(const QString & /*name*/) { return false; }
    // Reads the volumes again without offering them, so that hasLeft() tells of a drive that
    // has gone since they were last read.
    void refresh() { static_cast<void>(volumes()); }

    // The volume whose root is the longest one above or at `path`, if any.
    static std::optional<Volume> holding(const std::vector<Volume> &volumes, const QString &path);
};

} // namespace files
