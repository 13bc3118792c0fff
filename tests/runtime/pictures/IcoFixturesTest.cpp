// SPDX-License-Identifier: MIT
// Other libraries' icon test files, read from the shared folder beside the project when it
// is there: references match pixel for pixel, and every file loads or fails as a whole.
#include "base/RuntimeError.h"
#include "pictures/FilePictureLoader.h"
#include "pictures/PngDecoder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cstring>

using base::RuntimeError;
using pictures::FilePictureLoader;
using pictures::Picture;

namespace {

// The folder of the test files, or an empty string when the environment variable is not set. It
// says nothing about whether the folder exists.
QString fixtures()
{
    const QString shared = qEnvironmentVariable("ORVANTO_SHARED");
    return shared.isEmpty() ? QString() : shared + QStringLiteral("/ico-fixtures");
}

// Looks exactly one level down: files in the folders directly under the root, not in the root
// itself or deeper. Names come back relative to the root, as in "pillow/mask_1.cur", and serve
// both as row names and, joined to the root again, as paths.
QStringList files(const QStringList &filters)
{
    QStringList found;
    const QDir root(fixtures());
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &name : QDir(root.filePath(folder)).entryList(filters, QDir::Files, QDir::Name))
            found << folder + QLatin1Char('/') + name;
    return found;
}

} // namespace

// Most rows come from what the folder holds when the test runs: the _data functions list the files
// and each file becomes a row. Only knownOutcomes names its files itself, so those have to be
// present.
class IcoFixturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Skipping here skips every test in the class, so the other functions can take the folder
        // for granted.
        if (fixtures().isEmpty() || !QDir(fixtures()).exists())
            QSKIP("no shared icon fixtures beside the project (ORVANTO_SHARED/ico-fixtures): skipped");
    }

    void references_data()
    {
        QTest::addColumn<QString>("icon");
        // The icon's name is the reference's without its last eight characters: "a/b.ico.ref.png"
        // stands for "a/b.ico".
        for (const QString &reference : files({QStringLiteral("*.ref.png")}))
            QTest::newRow(qPrintable(reference)) << reference.chopped(int(qstrlen(".ref.png")));
    }

    void references()
    {
        QFETCH(QString, icon);
        const QDir root(fixtures());
        const pictures::PicturePtr picture = FilePictureLoader::read(root.filePath(icon));
        QImage expected(root.filePath(icon + QStringLiteral(".ref.png")));
        // Without this check an unreadable reference would be reported as a missing size, since a
        // null image has the size 0 x 0.
        QVERIFY(!expected.isNull());
        // The reference is the largest image that library reads, and it reads no PNG entries:
        // compare the deepest of our images of the reference's size.
        const Picture::Entry *same = nullptr;
        // Among images of the right size a greater depth replaces the one found so far, and the
        // first wins a tie: of 8, 32 and 32 bits the second is taken. The pointer leads into the
        // picture's own list, so it is valid only as long as picture is.
        for (const Picture::Entry &entry : picture->everyImage())
            if (entry.image.size() == expected.size() && (!same || entry.bitDepth > same->bitDepth))
                same = &entry;
        QVERIFY2(same, "no image of the reference's size");
        QCOMPARE(same->image, expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void everyFileLoadsOrFailsWhole_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString &file : files({QStringLiteral("*.ico"), QStringLiteral("*.cur")}))
            QTest::newRow(qPrintable(file)) << file;
    }

    void everyFileLoadsOrFailsWhole()
    {
        QFETCH(QString, file);
        try {
            const pictures::PicturePtr picture = FilePictureLoader::read(QDir(fixtures()).filePath(file));
            // A file marked "fail--" must not load. One without the mark may load or be refused in
            // this test; references and knownOutcomes tell which pictures certain files have to
            // give.
            QVERIFY(!file.contains(QLatin1String("fail--")));
            // A picture that is handed out must be usable throughout: no entry may be an empty
            // place for an image that could not be decoded.
            for (const Picture::Entry &entry : picture->everyImage()) {
                QVERIFY(!entry.image.isNull());
                QCOMPARE(entry.image.format(), QImage::Format_ARGB32_Premultiplied);
            }
        } catch (const RuntimeError &error) {
            // Refusal is accepted with this number only; any other error, such as a file not
            // found, fails the row.
            QCOMPARE(error.number(), base::ErrorNumber::InvalidPicture);
        }
    }

    void knownOutcomes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sizes"); // every image in file order, or empty for none
        QTest::newRow("bitmap claims 65535 x 65535") << "pillow/decompression_bomb.ico"
                                                     << "";
        QTest::newRow("cursor file with no images") << "pillow/no_cursors.cur"
                                                    << "";
        // The size expected is that of the decoded image, not the one the directory claims.
        QTest::newRow("directory says 16 x 32") << "pillow/hopper_unexpected.ico"
                                                << "16x16";
        QTest::newRow("cursor with a wrong size field") << "pillow/mask_1.cur"
                                                        << "1x4";
        QTest::newRow("256 px bitmap entry") << "pillow/hopper_256x256.ico"
                                             << "256x256";
        QTest::newRow("PNG entry and four bitmaps") << "pillow/pillow.ico"
                                                    << "256x256 48x48 32x32 24x24 16x16";
    }

    void knownOutcomes()
    {
        QFETCH(QString, file);
        QFETCH(QString, sizes);
        // Stays empty when read throws, which then matches the rows that expect no sizes. Where
        // sizes are expected, a refusal fails at the final comparison.
        QStringList seen;
        try {
            const pictures::PicturePtr picture = FilePictureLoader::read(QDir(fixtures()).filePath(file));
            for (const Picture::Entry &entry : picture->everyImage())
                seen << QStringLiteral("%1x%2").arg(entry.image.width()).arg(entry.image.height());
        } catch (const RuntimeError &error) {
            QCOMPARE(error.number(), base::ErrorNumber::InvalidPicture);
        }
        QCOMPARE(seen.join(QLatin1Char(' ')), sizes);
    }

    // Walks the icon directories with a small reader of its own instead of the loader's, and makes
    // a row of each entry that holds a PNG.
    void pngEntriesAsQtReadsThem_data()
    {
        QTest::addColumn<QByteArray>("png");
        const QByteArray signature = QByteArray::fromHex("89504e470d0a1a0a");
        for (const QString &name : files({QStringLiteral("*.ico"), QStringLiteral("*.cur")})) {
            QFile file(QDir(fixtures()).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // Reads four bytes, lowest first. Each goes through uint8_t because char may be
            // signed, and then to 32 unsigned bits so that shifting by 24 cannot overflow an int.
            // It does not check the range; callers must.
            auto u32 = [&](qsizetype at) {
                return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
                       static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
                       static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
                       static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
            };
            // The number of entries stands at bytes 4 and 5. A file too short for the six-byte
            // header counts as having none.
            const int count = bytes.size() >= 6 ? static_cast<std::uint8_t>(bytes[4]) | bytes[5] << 8 : 0;
            // An entry is read only if all its 16 bytes are in the file, whatever the count
            // claims: a file of 22 bytes has room for one, as 6 + 16 = 22, and the second would
            // need 38.
            for (int i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i) {
                // Size and offset are the last two fields of an entry; for the first entry they
                // start at bytes 14 and 18.
                const std::uint32_t size = u32(6 + 16 * i + 8), offset = u32(6 + 16 * i + 12);
                // The entry's bytes as the decoder takes them: its size when that fits the file.
                const QByteArray data = bytes.mid(offset, offset + std::int64_t{size} <= bytes.size() ? size : -1);
                // Entries that hold a bitmap lack the signature and are passed over, as are those
                // whose offset lies beyond the file.
                if (offset < bytes.size() && data.startsWith(signature))
                    QTest::addRow("%s, entry %d", qPrintable(name), i) << data;
            }
        }
    }

    void pngEntriesAsQtReadsThem()
    {
        QFETCH(QByteArray, png);
        // A view of the bytes in png, not a copy, so png has to stay unchanged until decode is
        // done.
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t *>(png.constData()),
                                                  static_cast<std::size_t>(png.size()));
        const std::optional<pictures::PngDecoder::Header> header = pictures::PngDecoder::header(bytes);
        QVERIFY(header);
        // Each PNG entry among the test files must be one the decoder says it reads. A variant it
        // turned down would fail here, before any pixels are compared.
        QVERIFY(pictures::PngDecoder::reads(*header));
        QImage qt;
        // Naming the format keeps Qt from guessing it and makes its PNG reader the one compared
        // against.
        QVERIFY(qt.loadFromData(png, "PNG"));
        qt.convertTo(QImage::Format_ARGB32_Premultiplied);
        const QImage ours = pictures::PngDecoder::decode(bytes);
        // Size and format come first because the loop takes width, height and four bytes a pixel
        // from Qt's image and applies them to both.
        QCOMPARE(ours.size(), qt.size());
        QCOMPARE(ours.format(), qt.format());
        // Rows are compared one at a time over their pixels alone, so a failure can name the first
        // row that differs.
        for (int y = 0; y < qt.height(); ++y)
            QVERIFY2(std::memcmp(ours.constScanLine(y), qt.constScanLine(y), std::size_t(qt.width()) * 4) == 0,
                     qPrintable(QStringLiteral("row %1 differs").arg(y)));
    }
};

QTEST_MAIN(IcoFixturesTest)
#include "IcoFixturesTest.moc"
