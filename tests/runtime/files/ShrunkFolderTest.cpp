// SPDX-License-Identifier: MIT
// An ext4 folder keeps its hash index after it shrinks: one that held thousands of entries
// and now holds a few is still read in hash ranges, most of them empty. Made for real here
// (filled once and emptied; then for each case the few entries added, chosen by their hash
// so that the ranges are empty in every way, and taken away again), each is read in ranges
// exactly as one pass reads it.
#include "Ext4Place.h"
#include "HashPlaces.h"
#include "files/FileDescriptor.h"
#include "files/FileNameCodec.h"
#include "files/FolderSnapshot.h"
#include "files/IndexedFolder.h"
#include "files/NamePattern.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using files::FileNameCodec;
using files::FolderSnapshot;
using files::IndexedFolder;
using testing_support::indexed;
using testing_support::Placed;
using testing_support::placesOf;
using testing_support::rangeOf;

namespace {

const files::NamePattern kIcons(QStringLiteral("*.ico"));
const files::NamePattern kEverything(QStringLiteral("*"));
constexpr int kFill = 3000; // entries the shrunk folder held once: dozens of blocks

bool makeEntry(const QByteArray &path, bool folder)
{
    if (folder)
        return ::mkdir(path.constData(), 0755) == 0;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

// A folder once filled with `fill` entries and emptied, its index left as the fill made it.
// Each case gives it entries it chooses among the names filled, by their positions: made
// again after the emptying, as a user would, and taken away again for the next case, so that
// one fill serves them all (a name's position is its hash, the same whenever it is made).
// Names ending in ".ico" are made as icon files, the others as folders.
class ShrunkFolder {
public:
    ShrunkFolder(const QString &place, const QString &name, int fill)
        : path_(QFile::encodeName(place + QLatin1Char('/') + name))
    {
        if (::mkdir(path_.constData(), 0755) != 0)
            return;
        for (int i = 0; i < fill; ++i) {
            const QByteArray name =
                i % 2 == 0 ? "icono" + QByteArray::number(i) + ".ico" : "carpeta" + QByteArray::number(i);
            if (!makeEntry(entry(name), false))
                return;
        }
        filled_ = places();
        for (const Placed &p : filled_) {
            if (::unlink(entry(p.name).constData()) != 0)
                return;
        }
        ok_ = int(filled_.size()) == fill && places().empty();
    }

    bool isValid() const { return ok_; }
    const QByteArray &bytes() const { return path_; }
    QString path() const { return FileNameCodec::decode(path_); }
    // The names it held, each with the position it had.
    const std::vector<Placed> &filled() const { return filled_; }
    // The entries it holds now, with their positions, but the folder itself and its parent.
    std::vector<Placed> places() const
    {
        std::vector<Placed> now = placesOf(path_);
        now.erase(std::remove_if(now.begin(), now.end(), [](const Placed &p) { return p.name.startsWith('.'); }),
                  now.end());
        return now;
    }
    // Makes the entries named; false when one could not be made.
    bool hold(const std::vector<QByteArray> &names)
    {
        bool made = true;
        for (const QByteArray &name : names) {
            const bool folder = !name.endsWith(".ico");
            if (makeEntry(entry(name), folder))
                held_.push_back(name);
            else
                made = false;
        }
        return made;
    }
    // Takes away what hold() made: the folder is empty again.
    void clear()
    {
        for (const QByteArray &name : held_) {
            if (name.endsWith(".ico"))
                ::unlink(entry(name).constData());
            else
                ::rmdir(entry(name).constData());
        }
        held_.clear();
    }

private:
    QByteArray entry(const QByteArray &name) const { return path_ + '/' + name; }

    QByteArray path_;
    std::vector<Placed> filled_;
    std::vector<QByteArray> held_;
    bool ok_ = false;
};

// Of the entries filled, `counts[i]` whose position lies in range i of counts.size();
// icons and folders in turn, or folders alone.
std::vector<QByteArray> pickPerRange(const std::vector<Placed> &filled, const std::vector<int> &counts,
                                     bool foldersOnly)
{
    const int ranges = int(counts.size());
    std::vector<int> wanted = counts;
    std::vector<QByteArray> picked;
    std::vector<bool> folderNext(counts.size(), true);
    for (const Placed &p : filled) {
        const auto range = std::size_t(rangeOf(p.position, ranges));
        const bool isFolder = !p.name.endsWith(".ico");
        if (wanted[range] == 0 || (foldersOnly && !isFolder) || (!foldersOnly && isFolder != folderNext[range]))
            continue;
        picked.push_back(p.name);
        --wanted[range];
        folderNext[range] = !folderNext[range];
    }
    return picked;
}

QStringList sorted(const std::vector<QString> &names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
}

QList<QByteArray> namesIn(const std::vector<Placed> &places, std::uint64_t begin, std::uint64_t end)
{
    QList<QByteArray> names;
    for (const Placed &p : places) {
        if (p.position >= begin && p.position < end)
            names.append(p.name);
    }
    return names;
}

// What readRange visits, but the folder itself and its parent, in the order visited.
QList<QByteArray> readRange(const QByteArray &folder, std::uint64_t begin, std::uint64_t end, int &error)
{
    QList<QByteArray> names;
    const files::FileDescriptor fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    error =
        IndexedFolder::readRange(fd.get(), begin, end, [&](const char *name, std::size_t length, unsigned char, int) {
            if (name[0] != '.')
                names.append(QByteArray(name, qsizetype(length)));
        });
    return names;
}

// Read in `ranges` ranges, the folder's listing is the one-pass listing, entry for entry.
void compareWithOnePass(const QString &folder, int ranges)
{
    const FolderSnapshot onePass = FolderSnapshot::read(folder, nullptr, 1);
    QCOMPARE(onePass.error(), 0);
    for (const files::NamePattern *pick : {static_cast<const files::NamePattern *>(nullptr), &kIcons}) {
        const FolderSnapshot ranged = FolderSnapshot::read(folder, pick, ranges);
        QCOMPARE(ranged.error(), 0);
        QCOMPARE(ranged.ranges(), ranges); // read in ranges indeed, not in one pass
        QCOMPARE(sorted(ranged.subfolders()), sorted(onePass.subfolders()));
        QCOMPARE(sorted(ranged.files(kIcons).value()), sorted(onePass.files(kIcons).value()));
        if (!pick)
            QCOMPARE(sorted(ranged.files(kEverything).value()), sorted(onePass.files(kEverything).value()));
    }
}

} // namespace

class ShrunkFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        place_ = std::make_unique<Ext4Place>();
        if (!place_->isValid())
            QSKIP(qPrintable(place_->why()));
        shrunk_ = std::make_unique<ShrunkFolder>(place_->path(), QStringLiteral("encogida"), kFill);
        QVERIFY(shrunk_->isValid());
    }
    void cleanupTestCase()
    {
        shrunk_.reset();
        place_.reset();
    }

    void emptyRangesHandBackNoEntryOfAnother_data()
    {
        QTest::addColumn<std::vector<int>>("counts");
        QTest::addColumn<bool>("foldersOnly");
        const auto row = [](const char *name, std::vector<int> counts, bool foldersOnly = false) {
            QTest::newRow(name) << counts << foldersOnly;
        };
        row("4 ranges: the first empty", {0, 2, 2, 2});
        row("4 ranges: one in the middle empty", {2, 0, 2, 2});
        row("4 ranges: both in the middle empty", {2, 0, 0, 2});
        row("4 ranges: the last empty", {2, 2, 2, 0});
        row("4 ranges: all but the last empty, one icon", {0, 0, 0, 1});
        row("4 ranges: all but the second empty", {0, 1, 0, 0});
        row("4 ranges: every other empty", {1, 0, 1, 0});
        row("4 ranges: eight folders, all in the third", {0, 0, 8, 0}, true);
        row("4 ranges: eight folders, spread", {3, 0, 5, 0}, true);
        row("4 ranges: one entry in the whole folder, in the first", {1, 0, 0, 0});
        row("4 ranges: none at all", {0, 0, 0, 0});
        row("2 ranges: the first empty", {0, 3});
        row("2 ranges: one entry in the whole folder, in the second", {0, 1});
        row("3 ranges: the middle empty", {1, 0, 1});
        row("7 ranges: most empty", {0, 1, 0, 0, 2, 0, 0});
        row("7 ranges: one entry in the whole folder, in the last", {0, 0, 0, 0, 0, 0, 1});
        row("16 ranges: twelve entries", {1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 2, 0, 1, 0, 0, 2});
    }

    void emptyRangesHandBackNoEntryOfAnother()
    {
        QFETCH(std::vector<int>, counts);
        QFETCH(bool, foldersOnly);
        const int ranges = int(counts.size());
        ShrunkFolder &folder = *shrunk_;
        if (!indexed(folder.bytes()))
            QSKIP("ext4 kept no hash index for the folder here (dir_index turned off?)");
        QVERIFY(folder.places().empty()); // the case before took its entries away
        const auto emptied = qScopeGuard([&] { folder.clear(); });
        QVERIFY(folder.hold(pickPerRange(folder.filled(), counts, foldersOnly)));
        // The folder is what the row says: so many entries in each range.
        const std::vector<Placed> places = folder.places();
        std::vector<int> held(counts.size(), 0);
        for (const Placed &p : places)
            ++held[std::size_t(rangeOf(p.position, ranges))];
        QCOMPARE(held, counts);

        // Each range reads its own entries and none of another's.
        for (int i = 0; i < ranges; ++i) {
            const std::uint64_t begin = IndexedFolder::rangeStart(i, ranges),
                                end = IndexedFolder::rangeStart(i + 1, ranges);
            int error = -1;
            QCOMPARE(readRange(folder.bytes(), begin, end, error), namesIn(places, begin, end));
            QCOMPARE(error, 0);
        }
        compareWithOnePass(folder.path(), ranges);
    }

    // Ranges bounded at an entry's very position, and one past or short of it: the entry
    // is the range's that begins there, never the one that ends there.
    void aRangeEndingOnAnEntryLeavesItToTheNext()
    {
        ShrunkFolder &folder = *shrunk_;
        if (!indexed(folder.bytes()))
            QSKIP("ext4 kept no hash index for the folder here (dir_index turned off?)");
        QVERIFY(folder.places().empty());
        const auto emptied = qScopeGuard([&] { folder.clear(); });
        QVERIFY(folder.hold(pickPerRange(folder.filled(), {1, 1, 0, 2, 0, 0, 1, 1}, false)));
        const std::vector<Placed> places = folder.places();
        QCOMPARE(places.size(), std::size_t(6));
        const std::uint64_t end = IndexedFolder::rangeStart(1, 1);
        std::vector<std::uint64_t> splits;
        for (const Placed &p : places) {
            splits.insert(splits.end(), {p.position - 1, p.position, p.position + 1});
        }
        for (const std::uint64_t split : splits) {
            int before = -1, after = -1;
            const QString at = QString::number(split, 16);
            QVERIFY2(readRange(folder.bytes(), 0, split, before) == namesIn(places, 0, split), qPrintable(at));
            QVERIFY2(readRange(folder.bytes(), split, end, after) == namesIn(places, split, end), qPrintable(at));
            QCOMPARE(before, 0);
            QCOMPARE(after, 0);
        }
        // Ranges from each entry to the next: each begins on its entry and ends on the
        // next one's; and ranges of one position, each holding its entry alone.
        for (std::size_t i = 0; i < places.size(); ++i) {
            const std::uint64_t next = i + 1 < places.size() ? places[i + 1].position : end;
            int error = -1;
            QCOMPARE(readRange(folder.bytes(), places[i].position, next, error), QList<QByteArray>{places[i].name});
            QCOMPARE(readRange(folder.bytes(), places[i].position, places[i].position + 1, error),
                     QList<QByteArray>{places[i].name});
            QCOMPARE(readRange(folder.bytes(), places[i].position - 1, places[i].position, error), QList<QByteArray>{});
            QCOMPARE(error, 0);
        }
    }

    // The smallest index ext4 makes: a folder grown just past one block (its index block
    // and two leaves), then emptied down to one entry, to a few, and to every entry but
    // the ones of one leaf.
    void aFolderIndexedJustNowAndShrunk_data()
    {
        QTest::addColumn<int>("keep");
        QTest::newRow("one entry") << 1;
        QTest::newRow("three entries") << 3;
        QTest::newRow("the first half") << -1;
    }

    void aFolderIndexedJustNowAndShrunk()
    {
        QFETCH(int, keep);
        const QByteArray path = QFile::encodeName(place_->path()) + "/recien-" + QByteArray::number(keep + 1);
        QVERIFY(::mkdir(path.constData(), 0755) == 0);
        int made = 0;
        while (!indexed(path) && made < 2000)
            QVERIFY(makeEntry(path + "/icono" + QByteArray::number(made++) + ".ico", false));
        if (!indexed(path))
            QSKIP("ext4 kept no hash index for the folder here (dir_index turned off?)");
        struct stat info = {};
        QVERIFY(::stat(path.constData(), &info) == 0);
        QVERIFY(info.st_size <= 3 * info.st_blksize); // no more than an index and two leaves
        std::vector<Placed> places = placesOf(path);
        places.erase(
            std::remove_if(places.begin(), places.end(), [](const Placed &p) { return p.name.startsWith('.'); }),
            places.end());
        // Kept: every so many, so that the few lie apart; or the first half by hash, the
        // rest of the hashes then holding nothing.
        const std::size_t kept = keep < 0 ? places.size() / 2 : std::size_t(keep);
        const std::size_t step = keep < 0 ? 1 : places.size() / kept;
        for (std::size_t i = 0; i < places.size(); ++i) {
            if (i % step != step / 2 || i / step >= kept)
                QVERIFY(::unlink((path + '/' + places[i].name).constData()) == 0);
        }
        for (const int ranges : {2, 3, 4, 8})
            compareWithOnePass(FileNameCodec::decode(path), ranges);
        QCOMPARE(FolderSnapshot::read(FileNameCodec::decode(path), nullptr, 4).files(kIcons).value().size(), kept);
    }

private:
    std::unique_ptr<Ext4Place> place_;
    std::unique_ptr<ShrunkFolder> shrunk_; // filled once, shared by the cases in turn
};

QTEST_MAIN(ShrunkFolderTest)
#include "ShrunkFolderTest.moc"
