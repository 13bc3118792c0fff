// SPDX-License-Identifier: MIT
// The drives read from a mount table: which mounts a user would recognise, how they are
// named, and which volume holds a folder.
#include "files/MountedVolumeSource.h"

#include <QtTest>

#include <unistd.h>

using files::MountedVolumeSource;
using files::Volume;
using files::VolumeKind;

// Feeds mount table text to the volume source and checks the volumes that come back. Some tests
// hand the text and a label callback straight to the static parser. Others write a table file in a
// temporary folder and go through a source object, since label links and drives that have left
// need real files or a memory of earlier listings. The last pair picks a folder's volume from a
// list built by hand. Declaring the metatype lets VolumeKind travel through the data columns.
Q_DECLARE_METATYPE(VolumeKind)

namespace {
// One record in the layout of Linux's mountinfo: the mount point is the fifth field, and the type
// and source follow the lone dash. Fields are parted by blanks, so a blank inside a mount point
// must be passed already escaped. The closing newline lets records be joined with +.
QByteArray line(const char *mountPoint, const char *type, const char *source)
{
    // Starting from a QByteArray makes each + join text; two bare char pointers could not be
    // added.
    return QByteArray("36 35 98:0 / ") + mountPoint + " rw,relatime shared:1 - " + type + ' ' + source + " rw\n";
}

// With no label for any device, a volume's name is expected to be just its root.
QString noLabel(const QString &)
{
    return {};
}
} // namespace

class VolumeSourceTest : public QObject {
    Q_OBJECT

private slots:
    // A row with an empty "listed" expects the mount to be dropped; its kind is then only a
    // filler, as the test returns before comparing it.
    void mountsAUserRecognises_data()
    {
        QTest::addColumn<QByteArray>("mount");
        QTest::addColumn<QString>("listed"); // the root it is listed under, empty for none
        QTest::addColumn<VolumeKind>("kind");
        QTest::newRow("home on its own disk") << line("/home", "ext4", "/dev/sda3") << "/home" << VolumeKind::Fixed;
        QTest::newRow("a stick") << line("/media/ana/USB", "vfat", "/dev/sdb1") << "/media/ana/USB"
                                 << VolumeKind::Removable;
        QTest::newRow("a stick under /run/media")
            << line("/run/media/ana/USB", "exfat", "/dev/sdb1") << "/run/media/ana/USB" << VolumeKind::Removable;
        QTest::newRow("a CD") << line("/media/ana/DISCO", "iso9660", "/dev/sr0") << "/media/ana/DISCO"
                              << VolumeKind::Optical;
        QTest::newRow("a network share") << line("/mnt/red", "cifs", "//servidor/datos") << "/mnt/red"
                                         << VolumeKind::Network;
        QTest::newRow("an NFS export") << line("/srv/nfs", "nfs4", "servidor:/export") << "/srv/nfs"
                                       << VolumeKind::Network;
        // The table holds the four characters \040, octal for 32, a blank; the root must come back
        // with the blank itself.
        QTest::newRow("a blank in the mount point") << line("/media/ana/Mis\\040Fotos", "ntfs3", "/dev/sdc1")
                                                    << "/media/ana/Mis Fotos" << VolumeKind::Removable;
        QTest::newRow("proc") << line("/proc", "proc", "proc") << "" << VolumeKind::Fixed;
        QTest::newRow("sys") << line("/sys/fs/cgroup", "cgroup2", "cgroup2") << "" << VolumeKind::Fixed;
        QTest::newRow("dev") << line("/dev/shm", "tmpfs", "tmpfs") << "" << VolumeKind::Fixed;
        QTest::newRow("run") << line("/run/user/1000", "tmpfs", "tmpfs") << "" << VolumeKind::Fixed;
        // An ordinary disk and type, so only the place under /run can rule it out, while
        // /run/media above is listed.
        QTest::newRow("a disk mounted under run") << line("/run/lock", "ext4", "/dev/sda1") << "" << VolumeKind::Fixed;
        QTest::newRow("a snap") << line("/snap/core/123", "squashfs", "/dev/loop3") << "" << VolumeKind::Fixed;
        // The same type as the stick that is listed: here the mount point decides, not the file
        // system.
        QTest::newRow("boot") << line("/boot/efi", "vfat", "/dev/sda1") << "" << VolumeKind::Fixed;
        // The reverse case: /mnt/red is listed, so it is the tmpfs type that drops this one.
        QTest::newRow("tmpfs elsewhere") << line("/mnt/ram", "tmpfs", "tmpfs") << "" << VolumeKind::Fixed;
        QTest::newRow("a desktop's own fuse")
            << line("/home/ana/.gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse") << "" << VolumeKind::Fixed;
        QTest::newRow("a disk image bound over a file")
            << line("/etc/hosts", "ext4", "/dev/vda") << "" << VolumeKind::Fixed;
    }

    void mountsAUserRecognises()
    {
        QFETCH(QByteArray, mount);
        QFETCH(QString, listed);
        QFETCH(VolumeKind, kind);
        // The root goes first, so the row's own mount, if kept, is the second volume.
        const QByteArray table = line("/", "overlay", "overlay") + mount;
        const std::vector<Volume> volumes = MountedVolumeSource::fromMountTable(table, noLabel);
        // A failed QVERIFY returns from the test, so front() is never called on an empty list.
        QVERIFY(!volumes.empty());
        QCOMPARE(volumes.front().root, QStringLiteral("/")); // the root file system, whatever its kind
        if (listed.isEmpty()) {
            QCOMPARE(volumes.size(), std::size_t(1));
            return;
        }
        QCOMPARE(volumes.size(), std::size_t(2));
        QCOMPARE(volumes[1].root, listed);
        QCOMPARE(volumes[1].name, listed);
        QCOMPARE(volumes[1].kind, kind);
    }

    void labelsNameTheDrivesAndTheLastMountWins()
    {
        // Two records share one mount point. Only /dev/sdc1 has a label below, so finding that
        // label in the name proves the later record replaced the earlier; the malformed last line
        // must add nothing.
        const QByteArray table = line("/", "ext4", "/dev/sda1") + line("/media/ana/USB", "vfat", "/dev/sdb1") +
                                 line("/media/ana/USB", "ext4", "/dev/sdc1") + "a line that is not a mount\n";
        const std::vector<Volume> volumes = MountedVolumeSource::fromMountTable(table, [](const QString &device) {
            return device == QLatin1String("/dev/sdc1") ? QStringLiteral("Fotos de Ana") : QString();
        });
        QCOMPARE(volumes.size(), std::size_t(2));
        QCOMPARE(volumes[0].name, QStringLiteral("/"));
        QCOMPARE(volumes[1].name, QStringLiteral("/media/ana/USB [Fotos de Ana]"));
        // No table at all still gives the root.
        QCOMPARE(MountedVolumeSource::fromMountTable({}, noLabel).size(), std::size_t(1));
    }

    void labelsComeFromTheLabelLinks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("by-label")));
        // An empty ordinary file plays the device. The link's target, ../sdb1, is relative to
        // by-label and so leads to this file, whose full path is the mount's source in the table.
        QFile device(dir.filePath(QStringLiteral("sdb1")));
        QVERIFY(device.open(QIODevice::WriteOnly));
        device.close();
        // The system writes a blank in a label link as \x20.
        QVERIFY(::symlink("../sdb1", dir.filePath(QStringLiteral("by-label/MIS\\x20FOTOS")).toUtf8().constData()) == 0);
        QFile table(dir.filePath(QStringLiteral("mountinfo")));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(line("/", "ext4", "/dev/nothing") +
                    line("/media/ana/USB", "vfat", device.fileName().toUtf8().constData()));
        // Closing writes out the buffered text before the source opens the same file by name.
        table.close();

        MountedVolumeSource source(table.fileName(), dir.filePath(QStringLiteral("by-label")));
        const std::vector<Volume> volumes = source.volumes();
        QCOMPARE(volumes.size(), std::size_t(2));
        QCOMPARE(volumes[1].name, QStringLiteral("/media/ana/USB [MIS FOTOS]"));
        // The two volumes differ only in their root: a folder that exists is ready, a missing one
        // is not.
        QVERIFY(source.isReady(Volume{.name = QStringLiteral("x"), .root = dir.path()}));
        QVERIFY(!source.isReady(Volume{.name = QStringLiteral("x"), .root = dir.filePath(QStringLiteral("gone"))}));
    }

    // A drive listed once and missing from a later listing has left; one never listed, or
    // listed again, has not.
    void aDriveThatLeftTheMountTable()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString tablePath = dir.filePath(QStringLiteral("mountinfo"));
        // Each call replaces the whole table, and the local QFile closes as the lambda ends, so
        // the text is on disk before the next listing.
        const auto writeTable = [&](const QByteArray &text) {
            QFile table(tablePath);
            QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
            table.write(text);
        };
        const QByteArray root = line("/", "ext4", "/dev/sda1");
        const QByteArray stick = line("/media/ana/USB", "vfat", "/dev/sdb1");
        // One source serves the whole test, because whether a drive has left depends on what this
        // same object listed before. The label folder is never created, and listing must work
        // without it.
        MountedVolumeSource source(tablePath, dir.filePath(QStringLiteral("no-labels")));
        const QString usb = QStringLiteral("/media/ana/USB");

        writeTable(root + stick);
        QCOMPARE(source.volumes().size(), std::size_t(2));
        QVERIFY(!source.hasLeft(usb));
        // The stick's record is gone, and the listing that follows must come before hasLeft is
        // asked.
        writeTable(root);
        QCOMPARE(source.volumes().size(), std::size_t(1));
        QVERIFY(source.hasLeft(usb));
        QVERIFY(!source.hasLeft(QStringLiteral("/")));
        QVERIFY(!source.hasLeft(QStringLiteral("/media/ana/OTRO"))); // never listed: a folder like any other
        // The stick comes back, which must undo its having left.
        writeTable(root + stick);
        QCOMPARE(source.volumes().size(), std::size_t(2));
        QVERIFY(!source.hasLeft(usb));
    }

    void theVolumeHoldingAFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::newRow("the root") << "/"
                                  << "/";
        QTest::newRow("under the root") << "/tmp/x"
                                        << "/";
        QTest::newRow("a mount point") << "/home"
                                       << "/home";
        QTest::newRow("under a mount point") << "/home/ana/Fotos"
                                             << "/home";
        // "/homework" begins with the text "/home", but the next character is not a slash, so a
        // plain prefix comparison would choose the wrong volume.
        QTest::newRow("a name that only begins alike") << "/homework"
                                                       << "/";
        // All three roots contain this path; the deepest one must win over /home and /.
        QTest::newRow("nested mounts") << "/home/ana/red/x"
                                       << "/home/ana/red";
    }

    void theVolumeHoldingAFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        const std::vector<Volume> volumes = {{.name = "/", .root = "/"},
                                             {.name = "/home", .root = "/home"},
                                             {.name = "/home/ana/red", .root = "/home/ana/red"}};
        const auto holder = files::VolumeSource::holding(volumes, path);
        // Checks that a volume was found before the result is dereferenced.
        QVERIFY(holder);
        QCOMPARE(holder->root, root);
    }
};

// Supplies main(); the moc output is included after it because the Q_OBJECT class is defined in
// this source file, not in a header.
QTEST_MAIN(VolumeSourceTest)
#include "VolumeSourceTest.moc"
