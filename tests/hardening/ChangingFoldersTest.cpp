// SPDX-License-Identifier: MIT
// The file system changes under a running program: the open folder is removed, it becomes
// unreadable, the removable volume it is on is unmounted. The program goes on: a file that is
// gone is silently not shown, a folder that can no longer be listed is reported with the
// runtime's message (75 for one that may not be read), a drive that is gone asks for a disk,
// even where its mount point stays; the folder list then opens the nearest folder above that
// can still be listed, and the lists stay usable.
#include "HeldToPermissions.h"
#include "ListEntries.h"
#include "PreviewIcons.h"
#include "ProgramSession.h"
#include "browser/Form1.h"
#include "controls/DirListBox.h"
#include "controls/DriveListBox.h"
#include "controls/FileListBox.h"
#include "files/MountedVolumeSource.h"

#include <QtTest>

using namespace base;
using namespace files;
using namespace core;
using namespace controls;
using testing_support::entries;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(PreviewIcons::write(path, bytes), qPrintable(path));
}

int rowOf(const DirListBox &list, const QString &path)
{
    for (int i = 0; i < list.ListCount(); ++i) {
        if (list.List(i) == path)
            return i;
    }
    return -1;
}

// One click on the entry, as a user selects it: one Click of the folder list.
void clickEntry(DirListBox &list, const QString &path)
{
    const int row = rowOf(list, path);
    QVERIFY2(row >= 0, qPrintable(path));
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
    QCOMPARE(list.ListIndex(), row);
}

// One click on an entry of a folder that can no longer be listed: the list opens another.
void clickGone(DirListBox &list, const QString &path)
{
    const int row = rowOf(list, path);
    QVERIFY2(row >= 0, qPrintable(path));
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

// Selected with a click, opened with Enter.
void open(DirListBox &list, const QString &path)
{
    clickEntry(list, path);
    QTest::keyClick(&list, Qt::Key_Return);
}

QString runtimeMessage(int number, const QString &path)
{
    return Runtime::errorMessage(RuntimeError(number, path));
}

} // namespace

class ChangingFoldersTest : public QObject {
    Q_OBJECT

private slots:
    void theOpenFolderIsRemoved()
    {
        ProgramSession s;
        QVERIFY(QDir(s.path({})).mkpath(QStringLiteral("fotos")));
        write(s.path(QStringLiteral("fotos/a.ico")), PreviewIcons::ico({{32, Qt::red}}));
        write(s.path(QStringLiteral("fotos/b.ico")), PreviewIcons::ico({{32, Qt::blue}}));
        write(s.path(QStringLiteral("c.ico")), PreviewIcons::ico({{32, Qt::green}}));
        browser::Form1 &main = s.start();
        open(*main.Dir1, s.path(QStringLiteral("fotos")));
        clickEntry(*main.Dir1, s.path(QStringLiteral("fotos"))); // the file list follows
        QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "b.ico"}));
        s.down();
        const PreviewState shown = s.preview();
        QVERIFY(shown.image1);

        QVERIFY(QDir(s.path(QStringLiteral("fotos"))).removeRecursively());

        // A file of the folder that is gone: not shown, not reported.
        s.down();
        QCOMPARE(main.File1->FileName(), QStringLiteral("b.ico"));
        QCOMPARE(s.preview().title, titleFor(QStringLiteral("b.ico")));
        QCOMPARE(s.preview().count, countFor(2));
        QVERIFY(s.preview().samePictures(shown));
        QVERIFY(s.fakes.messageBox->shown.empty());

        // A click in the folder list: the folder cannot be listed; said once, the file list as it was.
        clickGone(*main.Dir1, s.path(QStringLiteral("fotos")));
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(s.fakes.messageBox->shown.back().prompt, runtimeMessage(76, s.path(QStringLiteral("fotos"))));
        QCOMPARE(s.fakes.messageBox->shown.back().title, QStringLiteral("Orvanto"));
        QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "b.ico"}));

        // The folder above is still there: the folder list has opened it, and the file list
        // follows it at the next click, which says nothing.
        QCOMPARE(main.Dir1->Path(), s.path({}));
        QCOMPARE(rowOf(*main.Dir1, s.path(QStringLiteral("fotos"))), -1);
        clickEntry(*main.Dir1, s.path({}));
        QCOMPARE(entries(*main.File1), QStringList{"c.ico"});
        s.down();
        QVERIFY(s.preview().image1 != shown.image1);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QVERIFY(!s.runtime().isEnding());
    }

    void theOpenFolderBecomesUnreadable()
    {
        ProgramSession s;
        QVERIFY(QDir(s.path({})).mkpath(QStringLiteral("privado/dentro")));
        write(s.path(QStringLiteral("privado/a.ico")), PreviewIcons::ico({{32, Qt::red}}));
        write(s.path(QStringLiteral("privado/b.ico")), PreviewIcons::ico({{32, Qt::blue}}));
        browser::Form1 &main = s.start();
        const QString folder = s.path(QStringLiteral("privado"));
        open(*main.Dir1, folder);
        clickEntry(*main.Dir1, folder);
        s.down();
        const PreviewState shown = s.preview();

        const HeldToPermissions held;
        QVERIFY(held.active());
        QVERIFY(QFile::setPermissions(folder, {}));

        s.down(); // b.ico: behind a folder nobody may enter now
        QCOMPARE(s.preview().title, titleFor(QStringLiteral("b.ico")));
        QVERIFY(s.preview().samePictures(shown));
        QVERIFY(s.fakes.messageBox->shown.empty());

        // There, but not to be read: an error of access (75), not a path that is not found.
        clickGone(*main.Dir1, s.path(QStringLiteral("privado/dentro")));
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(s.fakes.messageBox->shown.back().prompt, runtimeMessage(75, folder));
        QVERIFY(
            s.fakes.messageBox->shown.back().prompt.contains(QStringLiteral("Error de acceso a la ruta o al archivo")));
        QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "b.ico"}));
        // The folder list has opened the folder above, which can be read.
        QCOMPARE(main.Dir1->Path(), s.path({}));

        // Opening the folder again is refused the same way, and the list stays.
        open(*main.Dir1, folder);
        QCOMPARE(main.Dir1->Path(), s.path({}));
        QCOMPARE(s.fakes.messageBox->shown.size(),
                 std::size_t(2)); // the opening; the click on the way lists the folder above
        QCOMPARE(s.fakes.messageBox->shown.back().prompt, runtimeMessage(75, folder));

        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        open(*main.Dir1, folder);
        QCOMPARE(main.Dir1->Path(), folder);
        clickEntry(*main.Dir1, folder);
        QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "b.ico"}));
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(2));
        QVERIFY(!s.runtime().isEnding());
    }

    void theVolumeIsUnmountedWhileShown()
    {
        ProgramSession s;
        const QString usb = s.path(QStringLiteral("media/USB"));
        QVERIFY(QDir(usb).mkpath(QStringLiteral("fotos")));
        QVERIFY(QDir(s.path({})).mkpath(QStringLiteral("inicio")));
        write(usb + QStringLiteral("/fotos/a.ico"), PreviewIcons::ico({{32, Qt::red}}));
        write(usb + QStringLiteral("/fotos/b.ico"), PreviewIcons::ico({{32, Qt::blue}}));
        const QString drive = QStringLiteral("USB [FOTOS]");
        s.fakes.volumes->listed.push_back({.name = drive, .root = usb, .kind = VolumeKind::Removable});
        QVERIFY(QDir::setCurrent(s.path(QStringLiteral("inicio"))));
        browser::Form1 &main = s.start();

        main.Drive1->setFocus();
        QTest::keyClick(main.Drive1, Qt::Key_Down);
        QCOMPARE(main.Drive1->Drive(), drive);
        QCOMPARE(main.Dir1->Path(), usb);
        open(*main.Dir1, usb + QStringLiteral("/fotos"));
        clickEntry(*main.Dir1, usb + QStringLiteral("/fotos"));
        QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "b.ico"}));
        s.down();
        const PreviewState shown = s.preview();
        QVERIFY(shown.image1);
        QVERIFY(s.fakes.messageBox->shown.empty());

        // Unmounted: the drive is gone from the system's list and its mount point with it.
        s.fakes.volumes->listed.pop_back();
        s.fakes.volumes->notReady << drive;
        QVERIFY(QDir(s.path(QStringLiteral("media"))).removeRecursively());

        s.down();
        QCOMPARE(s.preview().title, titleFor(QStringLiteral("b.ico")));
        QVERIFY(s.preview().samePictures(shown));
        QVERIFY(s.fakes.messageBox->shown.empty());

        // Said as choosing such a drive says it; the folder list leaves the drive for the
        // nearest folder that is still there (its mount point went with it).
        clickGone(*main.Dir1, usb);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(s.fakes.messageBox->shown.back().prompt, QStringLiteral("Favor insertar Disco"));
        QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "b.ico"}));
        QCOMPARE(main.Dir1->Path(), s.path({}));

        // Back to the root file system, then the drive that is gone: it asks for a disk once,
        // and the folder list stays where it was.
        main.Drive1->setFocus();
        QTest::keyClick(main.Drive1, Qt::Key_Up);
        QCOMPARE(main.Drive1->Drive(), QStringLiteral("/"));
        QCOMPARE(main.Dir1->Path(), QStringLiteral("/"));
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QTest::keyClick(main.Drive1, Qt::Key_Down);
        QCOMPARE(main.Drive1->Drive(), drive);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(2));
        QCOMPARE(s.fakes.messageBox->shown.back().prompt, QStringLiteral("Favor insertar Disco"));
        QCOMPARE(main.Dir1->Path(), QStringLiteral("/"));
        QVERIFY(!s.runtime().isEnding());
    }

    // A drive unmounted while its empty mount point stays: it has left the system's mount
    // table, so it is not ready, as a drive without its disk; mounted again it opens.
    void anUnmountedDriveWhoseMountPointStaysIsNotReady()
    {
        const QByteArray rootLine = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n";
        const auto stickLine = [](const QString &mountPoint) {
            return "40 22 8:17 / " + QFile::encodeName(mountPoint) + " rw,relatime shared:2 - vfat /dev/sdb1 rw\n";
        };
        // The mount point must lie outside the system's own folders (/tmp among them), where
        // a user's drives are listed: beside the test, or else in the home folder.
        std::unique_ptr<QTemporaryDir> place;
        for (const QString &base : {QCoreApplication::applicationDirPath(), QDir::homePath()}) {
            const auto listed = MountedVolumeSource::fromMountTable(rootLine + stickLine(base + QStringLiteral("/USB")),
                                                                    [](const QString &) { return QString(); });
            if (listed.size() == 2) {
                place = std::make_unique<QTemporaryDir>(base + QStringLiteral("/.orvanto-unidad-XXXXXX"));
                break;
            }
        }
        if (!place)
            QSKIP("neither the test's folder nor the home folder is a place where drives are listed");
        QVERIFY(place->isValid());
        const QString mountPoint = place->filePath(QStringLiteral("USB"));
        QVERIFY(QDir(mountPoint).mkpath(QStringLiteral("fotos")));
        const QString tablePath = place->filePath(QStringLiteral("mountinfo"));
        const auto mountTable = [&](bool withStick) {
            QFile table(tablePath);
            QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
            table.write(rootLine + (withStick ? stickLine(mountPoint) : QByteArray()));
        };
        mountTable(true);
        ProgramSession s;
        s.volumes = std::make_unique<MountedVolumeSource>(tablePath, place->filePath(QStringLiteral("sin-etiquetas")));
        browser::Form1 &main = s.start();
        QCOMPARE(main.Drive1->ListCount(), 2);
        QCOMPARE(main.Drive1->List(1), mountPoint);

        main.Drive1->setFocus();
        QTest::keyClick(main.Drive1, Qt::Key_Down);
        QCOMPARE(main.Dir1->Path(), mountPoint);
        QTest::keyClick(main.Drive1, Qt::Key_Up);
        QCOMPARE(main.Dir1->Path(), QStringLiteral("/"));
        QVERIFY(s.fakes.messageBox->shown.empty());

        // Unmounted: the drive list, read before, still offers it; its folder is still there.
        mountTable(false);
        QTest::keyClick(main.Drive1, Qt::Key_Down);
        QCOMPARE(main.Drive1->Drive(), mountPoint);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(s.fakes.messageBox->shown.back().prompt, QStringLiteral("Favor insertar Disco"));
        QCOMPARE(main.Dir1->Path(), QStringLiteral("/"));

        // Mounted again: it opens, with no message.
        mountTable(true);
        QTest::keyClick(main.Drive1, Qt::Key_Up);
        QTest::keyClick(main.Drive1, Qt::Key_Down);
        QCOMPARE(main.Dir1->Path(), mountPoint);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QVERIFY(!s.runtime().isEnding());
    }
};

QTEST_MAIN(ChangingFoldersTest)
#include "ChangingFoldersTest.moc"
