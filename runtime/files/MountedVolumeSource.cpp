// SPDX-License-Identifier: MIT
// The drives on Linux and other Unix systems: the mounted volumes that hold the user's
// files, read from the kernel's mount table, with their labels.
#include "MountedVolumeSource.h"

#include "FileNameCodec.h"
#include "OpenFolder.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include <dirent.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace files {

namespace {
// File systems that hold files on a disk of some kind.
constexpr const char *kDiskTypes[] = {"ext2", "ext3",     "ext4", "xfs",   "btrfs",  "zfs",     "jfs",   "reiserfs",
                                      "f2fs", "bcachefs", "vfat", "msdos", "exfat",  "ntfs",    "ntfs3", "fuseblk",
                                      "hfs",  "hfsplus",  "apfs", "ufs",   "nilfs2", "iso9660", "udf"};
// File systems that reach another machine.
constexpr const char *kNetworkTypes[] = {"nfs", "nfs4", "cifs",      "smb3",       "smbfs",       "9p",
                                         "afs", "ceph", "glusterfs", "fuse.sshfs", "fuse.rclone", "davfs"};
// Folders of the system itself: nothing mounted there holds the user's files.
constexpr const char *kSystemFolders[] = {"/proc", "/sys", "/dev", "/run", "/snap", "/boot",
                                          "/efi",  "/usr", "/var", "/tmp", "/etc",  "/opt"};

// Whole names are compared, so a fuse type passes only when listed in full: "fuse.sshfs" is found
// among the network types, "fuse.portal" in neither list.
bool among(const QByteArray &type, const auto &list)
{
    return std::any_of(std::begin(list), std::end(list), [&](const char *t) { return type == t; });
}

// The slash added to the folder keeps siblings out: "/var" and "/var/lib" are below "/var",
// "/variable" is not.
bool isBelow(const QString &path, const char *folder)
{
    const QLatin1String f(folder);
    return path == f || path.startsWith(f + QLatin1Char('/'));
}

bool inSystemFolder(const QString &mountPoint)
{
    // Removable media are mounted under /run/media on many systems.
    if (mountPoint.startsWith(QLatin1String("/run/media/")))
        return false;
    // Paths elsewhere under /run, such as /run/user/1000, get this far and are caught by the
    // list's "/run"; the test above must therefore stay ahead of this one.
    return std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders),
                       [&](const char *folder) { return isBelow(mountPoint, folder); });
}

// The mount table writes blanks, tabs, newlines and backslashes as \ooo.
QByteArray unescapeOctal(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto isOctal = [&](qsizetype k) { return k < field.size() && field[k] >= '0' && field[k] <= '7'; };
        // Three octal digits must follow, else the backslash is copied as it stands; isOctal also
        // checks the bounds, so a field cut short is not read past its end. For \040 the digits
        // give (0 << 6) | (4 << 3) | 0 = 32, a blank, and i skips the digits.
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Label links write unsafe characters as \xHH.
QString unescapeLabel(const QByteArray &name)
{
    // Bytes are gathered first and decoded together at the end, because one character may be
    // spread over several escapes.
    QByteArray out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            bool ok = false;
            const int byte = name.mid(i + 2, 2).toInt(&ok, 16);
            // When the two characters are no hex number, the backslash is kept as an ordinary
            // character and the loop goes on right after it.
            if (ok) {
                out += char(byte);
                i += 3;
                continue;
            }
        }
        out += name[i];
    }
    return FileNameCodec::decode(out);
}

// realpath allocates its result with malloc, hence the deleter free. A path that cannot be
// resolved comes back unchanged, so callers always have something to compare.
QByteArray canonical(const QByteArray &path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.constData(), nullptr), &std::free);
    return resolved ? QByteArray(resolved.get()) : path;
}

// The order decides: a disc mounted under /media is Optical, not Removable, and a network share
// mounted there is Network. Whatever matches nothing is Fixed, including a root of an unlisted
// type.
VolumeKind kindOf(const QByteArray &type, const QString &mountPoint)
{
    if (among(type, kNetworkTypes))
        return VolumeKind::Network;
    if (type == "iso9660" || type == "udf")
        return VolumeKind::Optical;
    if (mountPoint.startsWith(QLatin1String("/media/")) || mountPoint.startsWith(QLatin1String("/run/media/")))
        return VolumeKind::Removable;
    return VolumeKind::Fixed;
}

} // namespace

MountedVolumeSource::MountedVolumeSource(QString mountTable, QString labelFolder)
    : mountTable_(std::move(mountTable)), labelFolder_(std::move(labelFolder))
{}

std::vector<Volume> MountedVolumeSource::fromMountTable(const QByteArray &table,
                                                        const std::function<QString(const QString &)> &labelOf)
{
    // A later mount on the same folder hides the earlier one.
    std::map<QString, Volume> byRoot;
    for (const QByteArray &line : table.split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super-options
        const QList<QByteArray> fields = line.split(' ');
        // The number of optional fields varies, so type and source are found from the dash. With
        // no optional fields it is field 6, the type 7 and the source 8. A line without a dash,
        // such as the empty one after the last newline, gives -1 and is skipped.
        const qsizetype dash = fields.indexOf("-");
        if (dash < 6 || dash + 2 >= fields.size())
            continue;
        // Unescaping has to follow the split: a blank within a path is still \040 there, so it
        // cannot be taken for a separator.
        const QString mountPoint = FileNameCodec::decode(unescapeOctal(fields[4]));
        const QByteArray &type = fields[dash + 1];
        const QString source = FileNameCodec::decode(unescapeOctal(fields[dash + 2]));
        const bool isRoot = mountPoint == QLatin1String("/");
        // The root is kept whatever its type, an overlay for instance; any other mount needs a
        // listed type and a place outside the system folders.
        if (!isRoot && (inSystemFolder(mountPoint) || !(among(type, kDiskTypes) || among(type, kNetworkTypes))))
            continue;
        // A source without a leading slash, such as host:/share, is no device path and is not
        // looked up.
        const QString label = source.startsWith(QLatin1Char('/')) ? labelOf(source) : QString();
        Volume volume{.name = mountPoint, .root = mountPoint, .kind = kindOf(type, mountPoint)};
        if (!label.isEmpty())
            volume.name += QStringLiteral(" [") + label + QLatin1Char(']');
        byRoot[mountPoint] = volume;
    }
    // An empty or unusable table still yields one volume, so callers never get an empty list.
    if (byRoot.empty())
        byRoot[QStringLiteral("/")] = Volume{.name = QStringLiteral("/"), .root = QStringLiteral("/")};
    std::vector<Volume> volumes;
    volumes.reserve(byRoot.size());
    for (auto &entry : byRoot) // "/" sorts first, then the mount points by name
        volumes.push_back(std::move(entry.second));
    return volumes;
}

std::vector<Volume> MountedVolumeSource::volumes()
{
    QFile file(mountTable_);
    QByteArray table;
    if (file.open(QIODevice::ReadOnly))
        table = file.readAll(); // a /proc file has no size: read to the end
    std::vector<Volume> volumes = fromMountTable(table, [this](const QString &device) { return labelOf(device); });
    // The last listing is replaced while listedBefore_ only grows; hasLeft() works from the
    // difference.
    listedLast_.clear();
    for (const Volume &volume : volumes) {
        listedLast_.insert(volume.name);
        listedBefore_.insert(volume.name);
    }
    return volumes;
}

// Answers from the latest volumes() call without reading the table again. A name never listed has
// not left, and one that comes back no longer counts as gone. Names include the label, so a
// relabelled volume's old name counts as left.
bool MountedVolumeSource::hasLeft(const QString &name)
{
    return listedBefore_.count(name) != 0 && listedLast_.count(name) == 0;
}

// Both the device and each link are resolved before comparing, so two paths to one device match.
// Each call scans the folder until the first match; without the folder there is no label.
QString MountedVolumeSource::labelOf(const QString &device) const
{
    const QByteArray folder = FileNameCodec::encode(labelFolder_);
    const QByteArray target = canonical(FileNameCodec::encode(device));
    OpenFolder dir(folder.constData());
    if (!dir.valid())
        return {};
    while (const dirent *entry = dir.next()) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        if (canonical(folder + '/' + name) == target)
            return unescapeLabel(name);
    }
    return {};
}

bool MountedVolumeSource::isReady(const Volume &volume)
{
    const QByteArray root = FileNameCodec::encode(volume.root);
    struct statvfs info = {};
    // Listing a folder needs read permission and entering it needs execute permission, so a
    // mounted volume the user may not open is not ready.
    return ::statvfs(root.constData(), &info) == 0 && ::access(root.constData(), R_OK | X_OK) == 0;
}

} // namespace files
