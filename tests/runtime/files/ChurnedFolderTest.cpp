// SPDX-License-Identifier: MIT
// An ext4 folder read in hash ranges while files come and go in it: each read lists every
// name at most once, and every entry that stayed throughout. The folder held thousands of
// entries once and holds a few now: its index stays and most ranges hold nothing, and a
// range that holds nothing hands back, as its first entry, the first of a later range. The
// files that come and go lie, by their hash, just before that entry: one made between the
// range's first read and its next makes the entry look like the range's own. The read alone
// must list it once, whatever the folder's times say (the start-up looks at those).
#include "Ext4Place.h"
#include "HashPlaces.h"
#include "files/FileNameCodec.h"
#include "files/FolderSnapshot.h"
#include "files/NamePattern.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using files::FileNameCodec;
using files::FolderSnapshot;
using testing_support::indexed;
using testing_support::Placed;
using testing_support::placesOf;
using testing_support::rangeOf;

namespace {

const files::NamePattern kIcons(QStringLiteral("*.ico"));
const files::NamePattern kEverything(QStringLiteral("*"));
constexpr int kFill = 3000;        // entries the folder held once: dozens of blocks, an index
constexpr int kReads = 200;        // reads of the folder for each number of ranges
constexpr int kComingAndGoing = 3; // files that come and go before each range's first entry

bool makeFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

// What the folder holds for one number of ranges. The first range: three entries that stay,
// after three files that come and go; the others, counted back from the last in turns of
// four: one entry that stays, after three that come and go; nothing; nothing; three that stay,
// after three that come and go. So one range with nothing, or two, lie before one whose first
// entries come and go, and a range's only entry lies just past such files. An entry that stays
// is an icon or a folder as its name says; those that come and go are icons.
struct Layout {
    std::vector<QByteArray> staying, coming;
};

Layout layoutFor(const std::vector<Placed> &filled, int ranges)
{
    Layout layout;
    std::vector<std::vector<const Placed *>> in(std::size_t(ranges), std::vector<const Placed *>{});
    for (const Placed &p : filled)
        in[std::size_t(rangeOf(p.position, ranges))].push_back(&p);
    for (int range = 0; range < ranges; ++range) {
        int staying = range == 0 ? 3 : std::array{1, 0, 0, 3}[std::size_t((ranges - 1 - range) % 4)];
        int coming = staying > 0 ? kComingAndGoing : 0;
        for (const Placed *p : in[std::size_t(range)]) {
            if (coming > 0 && p->name.endsWith(".ico")) {
                layout.coming.push_back(p->name);
                --coming;
            } else if (coming == 0 && staying > 0) {
                layout.staying.push_back(p->name);
                --staying;
            }
        }
    }
    return layout;
}

} // namespace

class ChurnedFolderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        place_ = std::make_unique<Ext4Place>();
        if (!place_->isValid())
            QSKIP(qPrintable(place_->why()));
        path_ = QFile::encodeName(place_->path()) + "/revuelta";
        QVERIFY(::mkdir(path_.constData(), 0755) == 0);
        for (int i = 0; i < kFill; ++i)
            QVERIFY(makeFile(
                entry(i % 2 == 0 ? "icono" + QByteArray::number(i) + ".ico" : "carpeta" + QByteArray::number(i))));
        filled_ = placesOf(path_);
        filled_.erase(
            std::remove_if(filled_.begin(), filled_.end(), [](const Placed &p) { return p.name.startsWith('.'); }),
            filled_.end());
        QCOMPARE(int(filled_.size()), kFill);
        for (const Placed &p : filled_)
            QVERIFY(::unlink(entry(p.name).constData()) == 0);
        if (!indexed(path_))
            QSKIP("ext4 kept no hash index for the folder here (dir_index turned off?)");
    }
    void cleanupTestCase() { place_.reset(); }

    void eachNameListedOnceWhileFilesComeAndGo_data()
    {
        QTest::addColumn<int>("ranges");
        for (int ranges = 2; ranges <= 15; ++ranges)
            QTest::addRow("%d ranges", ranges) << ranges;
    }

    void eachNameListedOnceWhileFilesComeAndGo()
    {
        QFETCH(int, ranges);
        const Layout layout = layoutFor(filled_, ranges);
        QVERIFY(!layout.staying.empty());
        QVERIFY(!layout.coming.empty());
        const auto emptied = qScopeGuard([&] {
            for (const QByteArray &name : layout.staying)
                name.endsWith(".ico") ? ::unlink(entry(name).constData()) : ::rmdir(entry(name).constData());
            for (const QByteArray &name : layout.coming)
                ::unlink(entry(name).constData());
        });
        for (const QByteArray &name : layout.staying)
            QVERIFY(name.endsWith(".ico") ? makeFile(entry(name)) : ::mkdir(entry(name).constData(), 0755) == 0);

        // Each of them in turn made, or taken away, as fast as the file system goes.
        std::atomic<bool> stop{false};
        std::atomic<long> changes{0};
        std::thread churn([&] {
            std::vector<bool> there(layout.coming.size(), false);
            for (std::size_t i = 0; !stop.load(std::memory_order_relaxed); i = (i + 1) % there.size()) {
                const QByteArray path = entry(layout.coming[i]);
                there[i] = there[i] ? ::unlink(path.constData()) != 0 : makeFile(path);
                changes.fetch_add(1, std::memory_order_relaxed);
            }
        });
        const auto stopped = qScopeGuard([&] {
            stop = true;
            churn.join();
        });

        const std::set<QString> staying = [&] {
            std::set<QString> names;
            for (const QByteArray &name : layout.staying)
                names.insert(FileNameCodec::decode(name));
            return names;
        }();
        const std::set<QString> coming = [&] {
            std::set<QString> names;
            for (const QByteArray &name : layout.coming)
                names.insert(FileNameCodec::decode(name));
            return names;
        }();
        int doubled = 0, missing = 0, withSome = 0, withoutSome = 0;
        for (int read = 0; read < kReads; ++read) {
            const files::NamePattern *pick = read % 2 == 0 ? nullptr : &kIcons;
            const FolderSnapshot snapshot = FolderSnapshot::read(FileNameCodec::decode(path_), pick, ranges);
            QCOMPARE(snapshot.error(), 0);
            QCOMPARE(snapshot.ranges(), ranges); // read in ranges indeed, not in one pass
            std::vector<QString> names = snapshot.subfolders();
            const std::vector<QString> files = snapshot.files(pick ? kIcons : kEverything).value();
            names.insert(names.end(), files.begin(), files.end());
            std::sort(names.begin(), names.end());
            if (std::adjacent_find(names.begin(), names.end()) != names.end())
                ++doubled;
            const std::set<QString> listed(names.begin(), names.end());
            if (!std::includes(listed.begin(), listed.end(), staying.begin(), staying.end()))
                ++missing;
            const auto churned = std::count_if(coming.begin(), coming.end(),
                                               [&](const QString &name) { return listed.count(name) != 0; });
            withSome += churned > 0 ? 1 : 0;
            withoutSome += churned < qsizetype(coming.size()) ? 1 : 0;
        }
        stop = true;
        const QByteArray said = QStringLiteral("%1 of %2 reads listed a name twice, %3 missed an entry that stayed; "
                                               "%4 changes made meanwhile")
                                    .arg(doubled)
                                    .arg(kReads)
                                    .arg(missing)
                                    .arg(changes.load())
                                    .toUtf8();
        qInfo("%s", said.constData());
        // The files came and went while the folder was read, or the reads proved nothing.
        QVERIFY2(withSome > 0 && withoutSome > 0, said.constData());
        QVERIFY2(doubled == 0, said.constData());
        QVERIFY2(missing == 0, said.constData());
    }

private:
    QByteArray entry(const QByteArray &name) const { return path_ + '/' + name; }

    std::unique_ptr<Ext4Place> place_;
    QByteArray path_;
    std::vector<Placed> filled_;
};

QTEST_MAIN(ChurnedFolderTest)
#include "ChurnedFolderTest.moc"
