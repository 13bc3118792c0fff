// SPDX-License-Identifier: MIT
// A folder whose path is longer than the system takes in one call (PATH_MAX) is read as any
// other: its lists, its stamp, its icons, and the errors of what is not there.
#include "DeepFolder.h"
#include "IconFileWriter.h"
#include "base/RuntimeError.h"
#include "files/FileDescriptor.h"
#include "files/FolderReader.h"
#include "files/FolderSnapshot.h"
#include "files/IndexedFolder.h"
#include "files/NamePattern.h"
#include "files/PathOpen.h"
#include "pictures/FilePictureLoader.h"

#include <QtTest>

#include <climits>

#include <fcntl.h>
#include <unistd.h>

using base::RuntimeError;
using files::FolderReader;
using files::FolderSnapshot;

namespace {

// Matches the icon files made below and leaves out "c.txt". It must outlive the listings that are
// handed its address.
const files::NamePattern kIcons(QStringLiteral("*.ico"));

// The lists are compared as sets of names: both sides are put in the same plain string order, so a
// test doesn't depend on the order a folder is read in.
QStringList sorted(const std::vector<QString> &names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
}

// Gives 0 when the step throws nothing, so a missing error fails the comparison with the number
// expected. Exceptions other than RuntimeError pass through.
int errorNumberOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const RuntimeError &error) {
        return error.number();
    }
    return 0;
}

} // namespace

// One deep folder, filled in initTestCase, serves the tests in turn. A test that adds to it must
// take the addition away, since others count on its exact contents.
class LongPathTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(place_.isValid());
        deep_ = std::make_unique<DeepFolder>(place_.path());
        QVERIFY(deep_->isValid());
        // PATH_MAX counts the closing null, so a path of this size is already over the limit of a
        // single call.
        QVERIFY(deep_->bytes().size() > PATH_MAX);
        QCOMPARE(::access(deep_->bytes().constData(), F_OK), -1); // beyond one call indeed
        QCOMPARE(errno, ENAMETOOLONG);
        // One name for each way a file is listed or left out: two match the pattern, one has
        // another extension, and the one with a leading dot matches "*.ico" yet is expected in no
        // list.
        for (const char *name : {"a.ico", "b.ico", "c.txt", ".oculto.ico"})
            QVERIFY(deep_->makeFile(name));
        for (const char *name : {"sub1", "sub2"})
            QVERIFY(deep_->makeFolder(name));
        using testing_support::IconFileWriter;
        IconFileWriter::Bitmap red;
        red.width = red.height = 16;
        // 256 is 16 x 16, and the colour is ARGB: opaque, red 0xC8, green and blue 0x0A.
        // anIconInADeepFolderIsRead expects the same values back.
        red.pixels.assign(256, 0xFFC80A0A);
        QVERIFY(deep_->write("figura.ico", IconFileWriter::icon({IconFileWriter::entryFor(red)})));
    }
    // Let go here, while the temporary directory it was made in still exists.
    void cleanupTestCase() { deep_.reset(); }

    void theReaderListsADeepFolder()
    {
        QCOMPARE(sorted(FolderReader::subfolders(deep_->path())), (QStringList{"sub1", "sub2"}));
        QCOMPARE(sorted(FolderReader::files(deep_->path(), kIcons)), (QStringList{"a.ico", "b.ico", "figura.ico"}));
        // With a separator at the end, the same folder.
        QCOMPARE(sorted(FolderReader::subfolders(deep_->path() + QLatin1Char('/'))), (QStringList{"sub1", "sub2"}));
        // A folder below it, and the folder above: both long, both read.
        QVERIFY(FolderReader::subfolders(deep_->path() + QStringLiteral("/sub1")).empty());
        // Cutting at the last separator gives the folder above, which holds just the deep one,
        // hence the single subfolder expected.
        const QString parent = deep_->path().left(deep_->path().lastIndexOf(QLatin1Char('/')));
        QCOMPARE(FolderReader::subfolders(parent).size(), std::size_t(1));
    }

    void aListingOfADeepFolderIsTheReadersAndTellsItsChanges_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one pass") << 1;
        QTest::newRow("up to four ranges") << 4;
    }

    void aListingOfADeepFolderIsTheReadersAndTellsItsChanges()
    {
        QFETCH(int, threads);
        // With no pattern or with the icons' own, the listing must be able to answer for kIcons.
        // The cast gives both elements of the list one type, which the loop needs to deduce it.
        for (const files::NamePattern *pick : {static_cast<const files::NamePattern *>(nullptr), &kIcons}) {
            const FolderSnapshot listing = FolderSnapshot::read(deep_->path(), pick, threads);
            QCOMPARE(listing.error(), 0);
            QVERIFY(listing.isCurrent());
            QCOMPARE(sorted(listing.subfolders()), sorted(FolderReader::subfolders(deep_->path())));
            QCOMPARE(sorted(listing.files(kIcons).value()), sorted(FolderReader::files(deep_->path(), kIcons)));
        }
        const FolderSnapshot before = FolderSnapshot::read(deep_->path(), nullptr, threads);
        QVERIFY(deep_->makeFile("d.ico"));
        QVERIFY(!before.isCurrent());
        // The full path is too long for unlink, so the name is given relative to an open
        // descriptor; the temporary holding it lives until the whole expression ends. With the
        // file gone, the next row can make it anew and change the folder again.
        QVERIFY(::unlinkat(FolderDescriptor(*deep_).get(), "d.ico", 0) == 0);
    }

    // Big enough for ext4 to index it by hash: read in ranges, from the descriptor held.
    void aDeepIndexedFolderIsReadInRanges()
    {
        // A folder of its own, so that its 2000 files stay out of the lists expected of the shared
        // one.
        const DeepFolder big(place_.path(), PATH_MAX + 100);
        QVERIFY(big.isValid());
        for (int i = 0; i < 2000; ++i)
            QVERIFY(big.makeFile("icono" + QByteArray::number(i) + ".ico"));
        const files::FileDescriptor fd(files::PathOpen::open(big.bytes().constData(), O_RDONLY | O_DIRECTORY));
        QVERIFY(fd.valid());
        if (!files::IndexedFolder::isIndexed(fd.get()))
            QSKIP("the build tree is not on ext4, or ext4 did not index the folder by hash");
        const FolderSnapshot ranged = FolderSnapshot::read(big.path(), &kIcons, 4);
        QCOMPARE(ranged.error(), 0);
        // Shows that the listing really came from four ranges and not from one pass.
        QCOMPARE(ranged.ranges(), 4);
        QCOMPARE(sorted(ranged.files(kIcons).value()), sorted(FolderReader::files(big.path(), kIcons)));
        // A count that doesn't rest on the reader: icono0.ico to icono1999.ico all match, so an
        // entry lost or read twice at a range's edge would show.
        QCOMPARE(ranged.files(kIcons)->size(), std::size_t(2000));
    }

    void whatIsNotThereIsReportedAsElsewhere_data()
    {
        QTest::addColumn<QString>("below"); // below the deep folder
        QTest::addColumn<int>("listingError");
        QTest::newRow("missing folder") << "nada" << ENOENT;
        QTest::newRow("missing folder below a missing one") << "nada/tampoco" << ENOENT;
        QTest::newRow("a file, not a folder") << "a.ico" << ENOTDIR;
        // Here a single name is too long (300 bytes, where Linux takes 255), so ENAMETOOLONG must
        // still come through, although the length of the whole path is no error.
        QTest::newRow("a name longer than any file system takes") << QString(300, QLatin1Char('n')) << ENAMETOOLONG;
    }

    void whatIsNotThereIsReportedAsElsewhere()
    {
        QFETCH(QString, below);
        QFETCH(int, listingError);
        const QString folder = deep_->path() + QLatin1Char('/') + below;
        // The snapshot keeps the system's error number for each case, while the reader throws
        // PathNotFound for all four.
        QCOMPARE(FolderSnapshot::read(folder, &kIcons, 4).error(), listingError);
        QCOMPARE(errorNumberOf([&] { FolderReader::subfolders(folder); }), int(base::ErrorNumber::PathNotFound));
        QCOMPARE(errorNumberOf([&] { FolderReader::files(folder, kIcons); }), int(base::ErrorNumber::PathNotFound));
    }

    void anIconInADeepFolderIsRead()
    {
        const pictures::PicturePtr picture =
            pictures::FilePictureLoader::read(deep_->path() + QStringLiteral("/figura.ico"));
        QVERIFY(picture);
        // The picture is one flat colour, so a pixel near the middle stands for the rest.
        QCOMPARE(picture->everyImage().front().image.pixel(8, 8), qRgba(0xC8, 0x0A, 0x0A, 255));
        // A missing file there is a missing file, not a missing folder.
        QCOMPARE(errorNumberOf([&] { pictures::FilePictureLoader::read(deep_->path() + QStringLiteral("/no.ico")); }),
                 int(base::ErrorNumber::FileNotFound));
        QCOMPARE(
            errorNumberOf([&] { pictures::FilePictureLoader::read(deep_->path() + QStringLiteral("/nada/no.ico")); }),
            int(base::ErrorNumber::PathNotFound));
    }

private:
    // The deep folder opened, for what the test undoes.
    static files::FileDescriptor FolderDescriptor(const DeepFolder &folder)
    {
        return files::FileDescriptor(files::PathOpen::open(folder.bytes().constData(), O_RDONLY | O_DIRECTORY));
    }

    // Made under the current directory, so the file system there decides whether the indexed test
    // runs or is skipped. Declared before deep_, it is destroyed after it.
    QTemporaryDir place_{QDir::currentPath() + QStringLiteral("/long-XXXXXX")};
    std::unique_ptr<DeepFolder> deep_;
};

QTEST_MAIN(LongPathTest)
#include "LongPathTest.moc"
