// SPDX-License-Identifier: MIT
// LoadPicture against the file system: icons, cursors and other picture files, every way
// a path can fail, and files that must not be read (pipes, devices, huge sparse files).
#include "pictures/FilePictureLoader.h"
#include "HeldToPermissions.h"
#include "HostileIcons.h"
#include "IconFileWriter.h"
#include "PngFileWriter.h"
#include "base/RuntimeError.h"
#include "files/FileNameCodec.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ErrorNumber = base::ErrorNumber;
using base::RuntimeError;
using files::FileNameCodec;
using pictures::FilePictureLoader;
using pictures::Picture;
using testing_support::HostileIcons;
using testing_support::IconFileWriter;
using testing_support::PngFileWriter;

namespace {

// The picture most tests start from: four pixels listed row by row from the top, so index 1 is the
// green pixel at (1, 0). Only index 0, the red one, is transparent. Callers change the returned
// copy to build other sizes or damaged headers.
IconFileWriter::Bitmap smallBitmap()
{
    IconFileWriter::Bitmap b;
    b.width = 2;
    b.height = 2;
    b.bpp = 24;
    b.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    b.transparent = {true, false, false, false};
    return b;
}

// Replaces the content of a file, or creates it. The name is raw bytes rather than a QString, so
// that a name which is not UTF-8 can be written too. A failed check here marks the test as failed
// but returns from this helper only; the calling test runs on.
void write(const QByteArray &name, const QByteArray &data)
{
    // O_TRUNC matters for the tests that write one path several times: without it a shorter new
    // content would keep the tail of the longer old one.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, data.constData(), static_cast<size_t>(data.size())), data.size());
    ::close(fd);
}

// Turns the outcome of a read into a number that can be compared: 0 when a picture came back,
// otherwise the number of the RuntimeError. An exception of another type passes through and fails
// the test.
int errorOf(const QString &path)
{
    try {
        FilePictureLoader::read(path);
    } catch (const RuntimeError &error) {
        return error.number();
    }
    return 0;
}

// Counts the entries Linux lists for this process's open descriptors. The number alone means
// little, as the test program holds some of its own; tests take it before and after a call and
// expect no difference.
int openDescriptors()
{
    // QDir::System lets in descriptors that lead to pipes, sockets and devices, which the Files
    // filter alone would leave out.
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// An opaque image in which every pixel has its own colour, so swapped rows or columns would show.
// The largest channel values are 5 * 40 = 200 and 3 * 60 = 180, both within a byte.
QImage sample()
{
    QImage image(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 60, 90));
    return image;
}

} // namespace

// Tests share dir_, which initTestCase fills once, and treat the files made there as fixed. Tests
// that rewrite or remove a picture between reads work in a temporary folder of their own, so the
// order of the tests does not matter. Two ways into the loader are used: the static read and
// fromBytes for single outcomes, and a FilePictureLoader object with load where the test is about
// what it remembers from earlier reads.
class FilePictureLoaderTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString at(const QString &name) const { return dir_.filePath(name); }

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase keeps Qt Test from running the other tests, which would
        // all miss their files.
        QVERIFY(dir_.isValid());
        write(QFile::encodeName(at("icon.ico")), IconFileWriter::icon({IconFileWriter::entryFor(smallBitmap())}));
        // In a cursor's directory entry the two fields that hold planes and bit count for an icon
        // hold the hot spot instead, here (1, 1). The file type 2 passed below is what marks the
        // file as a cursor.
        IconFileWriter::Entry cursor = IconFileWriter::entryFor(smallBitmap());
        cursor.planesOrHotX = 1;
        cursor.bitCountOrHotY = 1;
        write(QFile::encodeName(at("pointer.cur")), IconFileWriter::file(2, {cursor}));
        write(QFile::encodeName(at("text.ico")), "not a picture at all");
        write(QFile::encodeName(at("empty.ico")), {});
        // The bitmap header claims a width of 65535 while the pixels are still those of a 2 x 2
        // image. As this is the file's only entry, nothing else is left to show and the whole file
        // has to be refused.
        IconFileWriter::Bitmap broken = smallBitmap();
        broken.headerWidth = 65535;
        write(QFile::encodeName(at("broken.ico")), IconFileWriter::icon({IconFileWriter::entryFor(broken)}));
        // A sound icon, so that once its mode is set to 0 the permissions are the only reason for
        // a read to fail.
        write(QFile::encodeName(at("locked.ico")), IconFileWriter::icon({IconFileWriter::entryFor(smallBitmap())}));
        ::chmod(QFile::encodeName(at("locked.ico")).constData(), 0);
        // A plain blocking open of a pipe for reading waits until somebody opens it for writing,
        // which nobody does here. A loader that opened it that way would hang the test rather than
        // fail it.
        QVERIFY(::mkfifo(QFile::encodeName(at("pipe.ico")).constData(), 0644) == 0);
        QVERIFY(::symlink(QFile::encodeName(at("pipe.ico")).constData(),
                          QFile::encodeName(at("link-to-pipe.ico")).constData()) == 0);
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.ico")));
        // A sparse file of 3 GiB holding almost nothing: refused without reading it.
        const int fd = ::open(QFile::encodeName(at("huge.ico")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        // The file starts with a complete, valid icon, so it is its size that gets it refused and
        // not its first bytes.
        const QByteArray head = IconFileWriter::icon({IconFileWriter::entryFor(smallBitmap())});
        QCOMPARE(::write(fd, head.constData(), static_cast<size_t>(head.size())), head.size());
        // The length is grown without writing data, so the file takes hardly any disk space.
        // Starting from off_t keeps the product out of int, which 3 * 1024 * 1024 * 1024 =
        // 3221225472 would overflow.
        QVERIFY(::ftruncate(fd, off_t{3} * 1024 * 1024 * 1024) == 0);
        ::close(fd);
    }

    void iconAndCursor()
    {
        const pictures::PicturePtr icon = FilePictureLoader::read(at("icon.ico"));
        QCOMPARE(icon->kind(), Picture::Kind::Icon);
        QCOMPARE(icon->everyImage().size(), 1u);
        // The pixel was red in the source, but a fully transparent pixel has no colour left in a
        // premultiplied image: all four channels are 0.
        QCOMPARE(icon->everyImage().front().image.pixel(0, 0), 0u);
        QCOMPARE(icon->everyImage().front().image.pixel(1, 0), qRgb(0, 255, 0));

        const pictures::PicturePtr cursor = FilePictureLoader::read(at("pointer.cur"));
        QCOMPARE(cursor->kind(), Picture::Kind::Cursor);
        QCOMPARE(cursor->everyImage().front().hotSpot, QPoint(1, 1));
    }

    // A file read again is compared with the bytes known as it is read, a block of 64 KiB at a
    // time: files of one block and of several, changed in their first block, inside a later
    // one, or in their last byte.
    void theSameBytesAsLastTimeGiveTheSamePicture_data()
    {
        // At 200 px a row takes 200 * 3 = 600 bytes, so the colours alone are 120000 bytes: more
        // than one block of 65536, and with headers and mask still less than two full ones.
        QTest::addColumn<int>("side");     // of the 24 bpp bitmap: 2 px is one block, 200 px two
        QTest::addColumn<QPoint>("pixel"); // the one changed (rows are stored from the bottom up)
        QTest::newRow("one block, near the end") << 2 << QPoint(1, 1);
        // Row 199 is the bottom one and so stored first: the changed pixel lies within the first
        // hundred bytes of the file.
        QTest::newRow("two blocks, in the first") << 200 << QPoint(5, 199);
        // Row 10 is stored after 189 others, about 189 * 600 = 113400 bytes in and so beyond the
        // first 65536.
        QTest::newRow("two blocks, in the second") << 200 << QPoint(5, 10);
        QTest::newRow("two blocks, the last colour stored") << 200 << QPoint(199, 0);
    }

    void theSameBytesAsLastTimeGiveTheSamePicture()
    {
        QFETCH(int, side);
        QFETCH(QPoint, pixel);
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("a.ico")));
        IconFileWriter::Bitmap bitmap = smallBitmap();
        bitmap.width = bitmap.height = side;
        // Everything starts white and opaque. The pixel and transparency lists must both have side
        // * side elements, as they replace the four of the small bitmap.
        bitmap.pixels.assign(std::size_t(side) * std::size_t(side), 0xFFFFFF);
        bitmap.transparent.assign(bitmap.pixels.size(), false);
        const QByteArray original = IconFileWriter::icon({IconFileWriter::entryFor(bitmap)});
        IconFileWriter::Bitmap recoloured = bitmap;
        // The list runs from the top row down, whatever the order in the file: for side 200 and
        // pixel (5, 10) the index is 10 * 200 + 5 = 2005.
        recoloured.pixels[std::size_t(pixel.y()) * std::size_t(side) + std::size_t(pixel.x())] =
            0x123456; // same length, other bytes
        const QByteArray changed = IconFileWriter::icon({IconFileWriter::entryFor(recoloured)});
        // With equal lengths the change cannot be noticed from the file size; the loader has to
        // compare the bytes themselves.
        QCOMPARE(changed.size(), original.size());
        QVERIFY(changed != original);
        // Reads the pixel the data row picked for the change, which is the last one only in some
        // rows.
        const auto lastPixel = [pixel](const pictures::PicturePtr &p) {
            return p->everyImage().front().image.pixel(pixel);
        };

        FilePictureLoader loader;
        write(path, original);
        const pictures::PicturePtr first = loader.load(QFile::decodeName(path));
        // What is compared here is the picture handle, not the pixels: an unchanged file must give
        // the very handle it gave before.
        QCOMPARE(loader.load(QFile::decodeName(path)), first);
        write(path + ".copy", original); // another file, the same bytes
        QCOMPARE(loader.load(QFile::decodeName(path + ".copy")), first);

        write(path, changed);
        const pictures::PicturePtr second = loader.load(QFile::decodeName(path));
        // Only one pixel differs between the files, so a comparison that stopped too early would
        // return the first picture again and fail here.
        QVERIFY(second != first);
        QCOMPARE(lastPixel(second), qRgb(0x12, 0x34, 0x56));
        QCOMPARE(lastPixel(first), qRgb(255, 255, 255)); // the first picture stays as it was
        QCOMPARE(loader.load(QFile::decodeName(path)), second);

        write(path, original); // back again: decoded again, with the first one's pixels
        const pictures::PicturePtr third = loader.load(QFile::decodeName(path));
        QVERIFY(third != second);
        QCOMPARE(lastPixel(third), lastPixel(first));
    }

    void aRefusedFileReadAgainIsNotDecodedAgain()
    {
        // A choice reads its file five times; a file that costs the whole budget to refuse
        // costs it once, and a good file in between does not make it forget.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ico"));
        const QByteArray name = QFile::encodeName(path);
        // One thousand entries share one 1024 x 1024 PNG, so a small file asks for a great deal of
        // decoding before it is refused.
        const QByteArray hostile = HostileIcons::sameEntry(HostileIcons::blankPng(1024, 1024, 5), 1000);
        const QByteArray good = IconFileWriter::icon({IconFileWriter::entryFor(smallBitmap())});
        FilePictureLoader loader;
        // Loads the path the given number of times and counts the refusals with InvalidPicture. A
        // load that succeeds or fails with another number adds nothing, so a result equal to reads
        // means that every one was refused in the same way.
        const auto refusals = [&](int reads) {
            int refused = 0;
            for (int i = 0; i < reads; ++i) {
                try {
                    loader.load(path);
                } catch (const RuntimeError &e) {
                    refused += e.number() == ErrorNumber::InvalidPicture ? 1 : 0;
                }
            }
            return refused;
        };
        write(name, hostile);
        QCOMPARE(refusals(5), 5);
        // Five refusals but one decode: the other four were answered from the remembered refusal.
        QCOMPARE(loader.decodes(), 1);
        write(name, good);
        const pictures::PicturePtr picture = loader.load(path);
        // The good bytes are new to this loader, so they cost the second decode. From here on it
        // has to know both the refused bytes and the good picture, since the same two contents now
        // come back without the count moving.
        QCOMPARE(loader.decodes(), 2);
        write(name, hostile);
        QCOMPARE(refusals(5), 5);
        write(name, good);
        QCOMPARE(loader.load(path), picture);
        QCOMPARE(loader.decodes(), 2);
        // Other bytes, refused too, are decoded: only the same bytes are known.
        write(name, HostileIcons::sameEntry(HostileIcons::blankPng(8, 8, 5), 2));
        // The first of the two reads decodes and the second is answered from memory, which takes
        // the count from 2 to 3.
        QCOMPARE(refusals(2), 2);
        QCOMPARE(loader.decodes(), 3);
    }

    // Each row names what happens to a file that has already been loaded once, and the error the
    // next load must give.
    void aReadThatFailsNeverGivesAnOlderPicture_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("error");
        QTest::newRow("removed") << "remove" << int(ErrorNumber::FileNotFound);
        QTest::newRow("no picture any more") << "text" << int(ErrorNumber::InvalidPicture);
        QTest::newRow("emptied") << "empty" << int(ErrorNumber::InvalidPicture);
        QTest::newRow("a folder in its place") << "folder" << int(ErrorNumber::PathFileAccess);
    }

    void aReadThatFailsNeverGivesAnOlderPicture()
    {
        QFETCH(QString, failure);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.ico"));
        const QByteArray name = QFile::encodeName(path);
        const QByteArray good = IconFileWriter::icon({IconFileWriter::entryFor(smallBitmap())});
        write(name, good);
        FilePictureLoader loader;
        const pictures::PicturePtr before = loader.load(path);
        // The folder case needs the file gone as well, because mkdir fails while the name is
        // taken.
        if (failure == QLatin1String("remove") || failure == QLatin1String("folder"))
            QVERIFY(::unlink(name.constData()) == 0);
        if (failure == QLatin1String("folder"))
            QVERIFY(::mkdir(name.constData(), 0755) == 0);
        if (failure == QLatin1String("text"))
            write(name, "not a picture at all");
        if (failure == QLatin1String("empty"))
            write(name, {});
        // Stays 0 if load returns a picture. As each expected error is a real error number,
        // handing out the older picture shows up as a mismatch.
        int thrown = 0;
        try {
            loader.load(path);
        } catch (const RuntimeError &e) {
            thrown = e.number();
        }
        QCOMPARE(thrown, error);
        // Once the good bytes are back, they give the picture they gave before.
        ::rmdir(name.constData());
        // The rmdir before this has an effect in the folder case only, where the name must be free
        // again for the file to be written. In the other cases it fails and changes nothing, so
        // its result is not looked at.
        write(name, good);
        QCOMPARE(loader.load(path), before);
    }

    void otherFormatsUnderAnIconName_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QImage>("expected"); // null where the format is lossy
        QTest::addColumn<QSize>("size");
        // Encodes the sample in memory with Qt's own writer for the format, so no picture files
        // have to be kept beside the test.
        auto encoded = [](const char *format) {
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            sample().save(&buffer, format);
            return data;
        };
        // Loaded images come back as premultiplied ARGB. The sample is converted once so that the
        // comparison is made in that same format; being opaque, it keeps its colours.
        const QImage exact = sample().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("PNG") << encoded("PNG") << exact << sample().size();
        QTest::newRow("BMP") << encoded("BMP") << exact << sample().size();
        // JPEG does not keep exact colours. The null image makes the test skip the pixel
        // comparison and check kind, format and size alone.
        QTest::newRow("JPEG") << encoded("JPEG") << QImage() << sample().size();
        // Qt writes no GIF: a 1 x 1 one by hand.
        QTest::newRow("GIF") << QByteArray::fromHex("474946383961010001008000000000"
                                                    "00ffffff"
                                                    "21f90401000000002c000000000100010000020244"
                                                    "01003b")
                             << QImage() << QSize(1, 1);
    }

    void otherFormatsUnderAnIconName()
    {
        QFETCH(QByteArray, data);
        QFETCH(QImage, expected);
        QFETCH(QSize, size);
        // The row's name goes into the file name, for example really-PNG.ico, so no row reads a
        // file left by another.
        const QString path = at(QStringLiteral("really-%1.ico").arg(QString::fromLatin1(QTest::currentDataTag())));
        write(QFile::encodeName(path), data);
        const pictures::PicturePtr picture = FilePictureLoader::read(path);
        // The content decides the kind: despite the .ico name these are bitmaps, not icons.
        QCOMPARE(picture->kind(), Picture::Kind::Bitmap);
        QCOMPARE(picture->everyImage().size(), 1u);
        const QImage &image = picture->everyImage().front().image;
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.size(), size);
        if (!expected.isNull())
            QCOMPARE(image, expected);
    }

    // A PNG that only carries an icon's name is read under the same budget and rules as the
    // same PNG inside an icon: shown or refused alike.
    void aPlainPngAndAnEntryUnderOneRule_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<bool>("shown");
        PngFileWriter::Image m;
        m.width = m.height = 16;
        // 16 * 16 pixels of four bytes each: 1024 bytes, all alike.
        m.samples = QByteArray(qsizetype{16} * 16 * 4, '\x40');
        QTest::newRow("sound") << PngFileWriter::write(m) << true;
        QTest::newRow("padded a little") << HostileIcons::paddedPng(1024) << true;
        QTest::newRow("padded past twice its rows") << HostileIcons::paddedPng(64 * 1024) << false;
        QTest::newRow("padded past the file's budget") << HostileIcons::paddedPng(24 * 1024 * 1024) << false;
        // The lambda works on its own copy of m, so the one-byte chunk size set inside it does not
        // reach the image used for the other rows. Small chunks are no reason to refuse by
        // themselves; the row after this has far more of them.
        QTest::newRow("a few one-byte chunks") << [m]() mutable {
            m.idatPiece = 1;
            return PngFileWriter::write(m);
        }() << true;
        QTest::newRow("one-byte chunks past the file's budget")
            << HostileIcons::oneByteChunks(HostileIcons::noisyPng(256, 7)) << false;
        QTest::newRow("last row broken") << HostileIcons::blankPng(64, 64, 5) << false;
    }

    void aPlainPngAndAnEntryUnderOneRule()
    {
        QFETCH(QByteArray, png);
        QFETCH(bool, shown);
        IconFileWriter::Entry entry;
        entry.data = png;
        const QByteArray icon = IconFileWriter::icon({entry});
        // The same PNG goes in twice, bare and as the only entry of an icon, and both rounds must
        // end the same way.
        for (const QByteArray &file : {png, icon}) {
            int error = 0;
            try {
                const pictures::PicturePtr picture = FilePictureLoader::fromBytes(file, QStringLiteral("a.ico"));
                QCOMPARE(picture->kind(), file == png ? Picture::Kind::Bitmap : Picture::Kind::Icon);
                QCOMPARE(picture->everyImage().size(), 1u);
                // For a picture that is shown, the bytes counted as work must not exceed the PNG
                // itself, in the icon as well.
                QVERIFY(picture->work().bytes <= png.size());
            } catch (const RuntimeError &e) {
                error = e.number();
            }
            QCOMPARE(error, shown ? 0 : int(ErrorNumber::InvalidPicture));
        }
    }

    void nameThatIsNotUtf8()
    {
        // The byte E9 followed by a dot is not valid UTF-8, so the name is put together as bytes;
        // a QString passed through encodeName could not be relied on to give it.
        const QByteArray name = QFile::encodeName(dir_.path()) + "/caf\xe9.ico";
        write(name, IconFileWriter::icon({IconFileWriter::entryFor(smallBitmap())}));
        const QString path = FileNameCodec::decode(name);
        // The count is taken first and compared after the unlink, because a failing QCOMPARE
        // returns at once and would leave the file behind.
        const std::size_t images = FilePictureLoader::read(path)->everyImage().size();
        ::unlink(name.constData()); // Qt could not remove this name with the folder
        QCOMPARE(images, 1u);
    }

    void qtResourcePath()
    {
        const pictures::PicturePtr picture = FilePictureLoader::read(QStringLiteral(":/orvanto/program.ico"));
        QCOMPARE(picture->kind(), Picture::Kind::Icon);
        QVERIFY(!picture->everyImage().empty());
        // A missing resource gives the same error as a missing file on disk.
        QCOMPARE(errorOf(QStringLiteral(":/orvanto/missing.ico")), ErrorNumber::FileNotFound);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name"); // inside the test folder unless absolute
        QTest::addColumn<int>("error");
        // The first three rows set a missing last name apart from a path that breaks off earlier,
        // either at a folder that does not exist or at a file used as one.
        QTest::newRow("missing file") << "missing.ico" << ErrorNumber::FileNotFound;
        QTest::newRow("missing folder") << "no-such-folder/icon.ico" << ErrorNumber::PathNotFound;
        QTest::newRow("file used as a folder") << "icon.ico/icon.ico" << ErrorNumber::PathNotFound;
        QTest::newRow("not a picture") << "text.ico" << ErrorNumber::InvalidPicture;
        QTest::newRow("empty file") << "empty.ico" << ErrorNumber::InvalidPicture;
        QTest::newRow("no sound entry") << "broken.ico" << ErrorNumber::InvalidPicture;
        QTest::newRow("huge sparse file") << "huge.ico" << ErrorNumber::InvalidPicture;
        QTest::newRow("pipe") << "pipe.ico" << ErrorNumber::PathFileAccess;
        // The link itself is no pipe; what it leads to has to decide.
        QTest::newRow("link to a pipe") << "link-to-pipe.ico" << ErrorNumber::PathFileAccess;
        QTest::newRow("folder") << "folder.ico" << ErrorNumber::PathFileAccess;
        // Reading this device never reaches an end, so it has to be refused for what it is and not
        // after reading it.
        QTest::newRow("device") << "/dev/zero" << ErrorNumber::PathFileAccess;
        // 5000 characters exceed what Linux accepts both for one name (255 bytes) and for a whole
        // path (4096).
        QTest::newRow("name too long") << QString(5000, QLatin1Char('a')) << ErrorNumber::BadFileName;
    }

    void failures()
    {
        QFETCH(QString, name);
        QFETCH(int, error);
        const QString path = name.startsWith(QLatin1Char('/')) ? name : at(name);
        // Errors are raised at different stages, some after the file may have been opened; the
        // count shows that none of them leaves a descriptor behind.
        const int before = openDescriptors();
        QCOMPARE(errorOf(path), error);
        QCOMPARE(openDescriptors(), before);
    }

    void unreadableFile()
    {
        // Root may read a file whatever its mode, so without this the read could succeed. The
        // object has to live until the read is done.
        const HeldToPermissions held; // root too
        QVERIFY(held.active());
        QCOMPARE(errorOf(at("locked.ico")), ErrorNumber::PermissionDenied);
    }

    void badNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        // For the system a name ends at the first NUL, so this path would silently become "icon"
        // if it were passed on.
        QTest::newRow("NUL inside") << QStringLiteral("icon") + QChar(0) + QStringLiteral(".ico");
    }

    void badNames()
    {
        QFETCH(QString, path);
        QCOMPARE(errorOf(path), ErrorNumber::BadFileName);
    }

    // Qt Test calls this after the last test, wherever it is declared, so the slot below still
    // runs before it.
    void cleanupTestCase() { ::chmod(QFile::encodeName(at("locked.ico")).constData(), 0644); }

    // The counterpart to the count in failures: a read that succeeds must not keep its file open
    // either.
    void descriptorsClosedAfterSuccess()
    {
        const int before = openDescriptors();
        FilePictureLoader::read(at("icon.ico"));
        QCOMPARE(openDescriptors(), before);
    }
};

QTEST_MAIN(FilePictureLoaderTest)
#include "FilePictureLoaderTest.moc"
