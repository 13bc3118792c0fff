// SPDX-License-Identifier: MIT
// A long read of a folder tells whoever asked for it how it goes, now and then, and reads the
// same names whether anyone listens or not: the file room draws nothing itself.
#include "files/FolderReader.h"
#include "files/NamePattern.h"

#include <QtTest>

#include <algorithm>

using files::FolderReader;

namespace {

// A folder of `files` empty icon files and one subfolder.
bool fill(const QString &folder, int files)
{
    for (int i = 0; i < files; ++i) {
        QFile file(folder + QStringLiteral("/icon%1.ico").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return QDir(folder).mkdir(QStringLiteral("sub"));
}

QStringList sorted(std::vector<QString> names)
{
    std::sort(names.begin(), names.end());
    return QStringList(names.begin(), names.end());
}

} // namespace

class FolderReaderTest : public QObject {
    Q_OBJECT

private slots:
    void aLongReadReportsItsProgress_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("reported");
        QTest::newRow("a few entries: read at once, nothing to report") << 10 << false;
        QTest::newRow("ten thousand entries") << 10000 << true;
    }

    void aLongReadReportsItsProgress()
    {
        QFETCH(int, files);
        QFETCH(bool, reported);
        const QTemporaryDir place;
        QVERIFY(place.isValid());
        QVERIFY(fill(place.path(), files));
        const files::NamePattern icons(QStringLiteral("*.ico"));

        int fileReports = 0;
        const std::vector<QString> found = FolderReader::files(place.path(), icons, [&] { ++fileReports; });
        QCOMPARE(int(found.size()), files);
        QCOMPARE(sorted(found), sorted(FolderReader::files(place.path(), icons)));
        // Every entry read counts, kept or not: the subfolders' read of a folder of files too.
        int folderReports = 0;
        const std::vector<QString> folders = FolderReader::subfolders(place.path(), [&] { ++folderReports; });
        QCOMPARE(sorted(folders), QStringList{QStringLiteral("sub")});
        QCOMPARE(fileReports > 0, reported);
        QCOMPARE(folderReports > 0, reported);
        // Now and then, not for every entry.
        QVERIFY2(fileReports <= files / 1000, qPrintable(QString::number(fileReports)));
    }
};

QTEST_MAIN(FolderReaderTest)
#include "FolderReaderTest.moc"
