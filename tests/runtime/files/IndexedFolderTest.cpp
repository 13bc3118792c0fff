// SPDX-License-Identifier: MIT
// A folder big enough for ext4 to index it by hash, read in ranges at once: every entry
// exactly once, the same as one pass reads, and the lists' names the same.
#include "files/IndexedFolder.h"
#include "files/BackgroundSnapshot.h"
#include "files/FileDescriptor.h"
#include "files/FileNameCodec.h"
#include "files/FolderSnapshot.h"
#include "files/NameOrder.h"
#include "files/NamePattern.h"
#include "files/OpenFolder.h"

#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>

#include <fcntl.h>
#include <ftw.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using files::FileNameCodec;
using files::FolderSnapshot;
using files::IndexedFolder;

namespace {

const files::NamePattern kIcons(QStringLiteral("*.ico ; *.ICO"));

// A folder of 20,000 entries, in the build tree (on the disk, not in memory), with every
// kind of entry and name the lists sort out: files that are icons in three cases and
// files that are not, folders, names that are not UTF-8, hidden entries, links to files,
// to folders and to nothing, and pipes.
class BigFolder {
public:
    // path_ is built from place_, so place_ has to stay declared before it: members are
    // initialised in the order of their declaration, not in the order written here.
    BigFolder() : path_(FileNameCodec::encode(place_.path() + QStringLiteral("/big")))
    {
        if (!place_.isValid() || ::mkdir(path_.constData(), 0755) != 0)
            qFatal("the test folder could not be made");
        const char *endings[] = {".ico", ".ICO", ".Ico"};
        // One file in ten is an icon, its ending taken in turn: 0 gives .ico, 10 gives .ICO, 20
        // gives .Ico, 30 gives .ico again. That makes 1,900 icons and 17,100 .txt files.
        for (int i = 0; i < 19'000; ++i)
            file("archivo" + std::to_string(i) + (i % 10 == 0 ? endings[i / 10 % 3] : ".txt"));
        for (int i = 0; i < 300; ++i) {
            make("carpeta" + std::to_string(i), [](const char *p) { return ::mkdir(p, 0755); });
            file("caf\xe9" + std::to_string(i) + ".ico");  // Latin-1
            file("\xff\xfe" + std::to_string(i) + ".txt"); // no text at all
            file(".oculto" + std::to_string(i) + ".ico");  // hidden
        }
        // Targets are relative, so they resolve inside the folder itself: "enlace0" leads to the
        // folder "carpeta0" and "enlace0.ico" to a file. Nothing is named "nada", which leaves
        // "roto0.ico" dangling. The links and pipes ending in .ico show that the ending alone does
        // not make an icon.
        for (int i = 0; i < 30; ++i) {
            link("carpeta" + std::to_string(i), "enlace" + std::to_string(i));
            link("archivo0.ico", "enlace" + std::to_string(i) + ".ico");
            link("nada", "roto" + std::to_string(i) + ".ico");
            make("tubo" + std::to_string(i) + ".ico", [](const char *p) { return ::mkfifo(p, 0644); });
        }
    }
    // remove() runs while place_ still exists; place_ then deletes its own directory, by now
    // without the names it could not handle.
    ~BigFolder() { remove(); }
    BigFolder(const BigFolder &) = delete;
    BigFolder &operator=(const BigFolder &) = delete;

    QString path() const { return FileNameCodec::decode(path_); }
    const QByteArray &bytes() const { return path_; }

private:
    std::string path(const std::string &name) const { return path_.toStdString() + '/' + name; }
    void file(const std::string &name) const
    {
        const int fd = ::open(path(name).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            qFatal("a test file could not be made");
        ::close(fd);
    }
    // `step` gets the full path and returns 0 on success, as mkdir and mkfifo do.
    template <class Make> void make(const std::string &name, Make step) const
    {
        if (step(path(name).c_str()) != 0)
            qFatal("a test entry could not be made");
    }
    void link(const std::string &target, const std::string &name) const
    {
        if (::symlink(target.c_str(), path(name).c_str()) != 0)
            qFatal("a test link could not be made");
    }
    // Names that are not UTF-8 are beyond QTemporaryDir: the folder goes entry by entry.
    void remove() const
    {
        ::nftw(
            path_.constData(), [](const char *p, const struct stat *, int, FTW *) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    QTemporaryDir place_{QDir::currentPath() + QStringLiteral("/indexed-XXXXXX")};
    QByteArray path_;
};

// Every name readdir gives, sorted by bytes.
QList<QByteArray> readdirNames(const QByteArray &folder)
{
    QList<QByteArray> names;
    files::OpenFolder dir(folder.constData());
    while (const dirent *entry = dir.next())
        names.append(QByteArray(entry->d_name));
    std::sort(names.begin(), names.end());
    return names;
}

// Ranges and a single pass may give names in different orders, so both sides are sorted before
// they are compared. Repeated names are kept: one read twice still makes the lists differ.
QStringList sorted(const std::vector<QString> &names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
}

} // namespace

class IndexedFolderTest : public QObject {
    Q_OBJECT

private slots:
    // The folder is costly to make, so one serves every test; the tests only read it. Whether it
    // is indexed is found out once here, and the tests that demand several ranges skip themselves
    // when it is not.
    void initTestCase()
    {
        folder_ = std::make_unique<BigFolder>();
        const int fd = ::open(folder_->bytes().constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        indexed_ = IndexedFolder::isIndexed(fd);
        ::close(fd);
    }
    void cleanupTestCase() { folder_.reset(); }

    void rangesTogetherReadEveryEntryOnce_data()
    {
        QTest::addColumn<int>("ranges");
        for (int ranges : {2, 3, 4, 7, 16})
            QTest::addRow("%d ranges", ranges) << ranges;
    }

    void rangesTogetherReadEveryEntryOnce()
    {
        QFETCH(int, ranges);
        if (!indexed_)
            QSKIP("the build tree is not on ext4, or ext4 did not index the folder by hash");
        QList<QByteArray> names;
        const files::FileDescriptor folder(::open(folder_->bytes().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        QVERIFY(folder.valid());
        for (int i = 0; i < ranges; ++i) {
            const qsizetype before = names.size();
            QCOMPARE(IndexedFolder::readRange(folder.get(), IndexedFolder::rangeStart(i, ranges),
                                              IndexedFolder::rangeStart(i + 1, ranges),
                                              [&](const char *name, std::size_t length, unsigned char, int) {
                                                  names.append(QByteArray(name, qsizetype(length)));
                                              }),
                     0);
            // Hashes spread the entries evenly: a range that found next to nothing was not
            // read from where it starts.
            QVERIFY2(names.size() - before > 20'000 / ranges / 2, qPrintable(QStringLiteral("range %1").arg(i)));
        }
        std::sort(names.begin(), names.end());
        QVERIFY(std::adjacent_find(names.begin(), names.end()) == names.end()); // none twice
        QCOMPARE(names, readdirNames(folder_->bytes()));                        // none missing
    }

    void aListingReadInRangesIsTheOneReadInOnePass()
    {
        const FolderSnapshot onePass = FolderSnapshot::read(folder_->path(), nullptr, 1);
        const FolderSnapshot ranged = FolderSnapshot::read(folder_->path(), nullptr, 4);
        QCOMPARE(onePass.error(), 0);
        QCOMPARE(ranged.error(), 0);
        QCOMPARE(onePass.ranges(), 1);
        if (!indexed_)
            QSKIP("the build tree is not on ext4, or ext4 did not index the folder by hash");
        QCOMPARE(ranged.ranges(), 4);
        QVERIFY(ranged.isCurrent());

        const std::vector<QString> subfolders = onePass.subfolders();
        const std::vector<QString> icons = onePass.files(kIcons).value();
        QCOMPARE(subfolders.size(), std::size_t(300 + 30));
        QCOMPARE(icons.size(), std::size_t(1900 + 300 + 30)); // links to a file count, to nothing not
        QCOMPARE(sorted(ranged.subfolders()), sorted(subfolders));
        QCOMPARE(sorted(ranged.files(kIcons).value()), sorted(icons));
        const files::NamePattern everything(QStringLiteral("*"));
        QCOMPARE(sorted(ranged.files(everything).value()), sorted(onePass.files(everything).value()));
        // Read with a pick, in ranges or not, the same names are turned into text.
        for (const int threads : {1, 4}) {
            const FolderSnapshot picked = FolderSnapshot::read(folder_->path(), &kIcons, threads);
            QCOMPARE(sorted(picked.subfolders()), sorted(subfolders));
            QCOMPARE(sorted(picked.files(kIcons).value()), sorted(icons));
        }
        QVERIFY(icons.end() !=
                std::find(icons.begin(), icons.end(), QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral("7.ico")));
    }

    void theNamesTurnedIntoTextWhileReadingAreTheListsNames_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("sortedAhead");
        QTest::newRow("one pass, sorted by the reader") << 1 << true;
        QTest::newRow("ranges, sorted by the reader") << 4 << true;
        QTest::newRow("ranges, sorted when taken") << 4 << false;
    }

    void theNamesTurnedIntoTextWhileReadingAreTheListsNames()
    {
        QFETCH(int, threads);
        QFETCH(bool, sortedAhead);
        const QLocale locale = files::NameOrder::locale();
        const FolderSnapshot reference = FolderSnapshot::read(folder_->path());
        std::vector<QString> icons = reference.files(kIcons).value();
        std::vector<QString> subfolders = reference.subfolders();
        files::NameOrder::sort(icons, locale);
        files::NameOrder::sort(subfolders, locale);

        FolderSnapshot listing = FolderSnapshot::read(folder_->path(), &kIcons, threads);
        if (sortedAhead)
            listing.sort(locale, threads);
        // Another pattern's files were not kept: the listing cannot tell them.
        QVERIFY(!listing.takeFiles(files::NamePattern(QStringLiteral("*.txt")), locale));
        QCOMPARE(listing.takeFiles(kIcons, locale).value(), icons);
        QCOMPARE(listing.takeSubfolders(locale), subfolders);
    }

    void aFolderReadAheadSortsOnceGivenTheLocale_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("locale given") << true;
        QTest::newRow("none given: taken unsorted, sorted then") << false;
    }

    void aFolderReadAheadSortsOnceGivenTheLocale()
    {
        QFETCH(bool, given);
        const QLocale locale = files::NameOrder::locale();
        std::vector<QString> icons = FolderSnapshot::read(folder_->path()).files(kIcons).value();
        files::NameOrder::sort(icons, locale);
        files::BackgroundSnapshot ahead(folder_->path(), kIcons.text());
        if (given)
            ahead.sortIn(locale);
        FolderSnapshot listing = ahead.take();
        QCOMPARE(listing.error(), 0);
        QCOMPARE(listing.takeFiles(kIcons, locale).value(), icons);
    }

    // The program starts reading its folder ahead before it makes its changes to its
    // environment (the platform, the runtime folder, the session bus), and the toolkit makes
    // its own while it sets itself up: the read races with none of them because it reads no
    // environment at all. While the folder is read the environment is unreadable here: a
    // read of it on any of the read's threads stops the test there with SIGSEGV.
    void aFolderReadAheadReadsNoEnvironment_data()
    {
        QTest::addColumn<bool>("big");
        QTest::newRow("the big folder, in ranges where the file system indexes it") << true;
        QTest::newRow("a small folder, in one pass") << false;
    }

    void aFolderReadAheadReadsNoEnvironment()
    {
        QFETCH(bool, big);
        QTemporaryDir small(QDir::currentPath() + QStringLiteral("/small-XXXXXX"));
        QVERIFY(QFile(small.filePath(QStringLiteral("uno.ico"))).open(QIODevice::WriteOnly));
        const QString folder = big ? folder_->path() : small.path();
        const std::size_t icons = FolderSnapshot::read(folder).files(kIcons).value().size();

        const auto page = std::size_t(::sysconf(_SC_PAGESIZE));
        void *const unreadable = ::mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(unreadable != MAP_FAILED);
        char **const environment = environ;
        environ = static_cast<char **>(unreadable);
        auto ahead = std::make_unique<files::BackgroundSnapshot>(folder, kIcons.text());
        ahead->wait();
        environ = environment;
        ::munmap(unreadable, page);

        FolderSnapshot listing = ahead->take();
        QCOMPARE(listing.error(), 0);
        QCOMPARE(listing.ranges(), big && indexed_ ? files::BackgroundSnapshot::threads() : 1);
        QCOMPARE(listing.takeFiles(kIcons, files::NameOrder::locale()).value().size(), icons);
    }

    void smallAndMissingFoldersAreReadInOnePass()
    {
        QTemporaryDir small(QDir::currentPath() + QStringLiteral("/small-XXXXXX"));
        QVERIFY(QDir(small.path()).mkdir(QStringLiteral("sub")));
        const FolderSnapshot listing = FolderSnapshot::read(small.path(), &kIcons, 4);
        QCOMPARE(listing.error(), 0);
        QCOMPARE(listing.ranges(), 1);
        QCOMPARE(listing.subfolders(), std::vector<QString>{QStringLiteral("sub")});
        QCOMPARE(FolderSnapshot::read(small.path() + QStringLiteral("/gone"), &kIcons, 4).error(), ENOENT);
    }

private:
    // Held by pointer because it is made in initTestCase() and deleted in cleanupTestCase(), not
    // along with the test object.
    std::unique_ptr<BigFolder> folder_;
    bool indexed_ = false;
};

QTEST_MAIN(IndexedFolderTest)
#include "IndexedFolderTest.moc"
