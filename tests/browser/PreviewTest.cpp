// SPDX-License-Identifier: MIT
// Choosing a file in the main window's file list: the full path, the name test, the
// five reads and the order of the writes, the title and the count, a file that cannot
// be read, a picture that is no icon, the test window's picture, the arrow keys.
#include "FakeServices.h"
#include "PreviewIcons.h"
#include "app/Application.h"
#include "browser/Form1.h"
#include "browser/IconFileName.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "pictures/FilePictureLoader.h"
#include "testwindow/Form2.h"

#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace pictures;
using namespace services;
using namespace controls;
using testing_support::CountingPictureLoader;
using testing_support::FakeServices;

namespace {

// The text differs from titleFor's in more than the file name: three blanks here, a hyphen there.
// A test that still finds this caption therefore knows that no selection has written the title
// yet.
const QString kStartTitle = QStringLiteral("Orvanto   Versi\u00f3n 1.0.8");
const QString kRefusal = QStringLiteral("El Archivo no es un \u00eccono.");

// Takes the bare file name, not the full path: "a.ico" gives the product name, a hyphen, the
// version, a blank and then "a.ico".
QString titleFor(const QString &name)
{
    return QStringLiteral("Orvanto - Versi\u00f3n 1.0.8 ") + name;
}

// What the loader saw of the windows at the moment of each read.
struct Snapshot {
    // Asked relative to the main window (isVisibleTo), so the answer is about the panel itself and
    // does not depend on whether the main window is on screen.
    bool panelVisible;
    // Held as shared pointers, and compared by identity rather than by content: two reads of the
    // same file count as different pictures unless they are the very same object.
    PicturePtr image1, image2, image3, testPicture, icon;
    QString title, count;
};

// Reads through the real loader, hands out a fresh picture each time, and lets the test
// look at the windows at every read. Files named "bitmap*" come back as plain bitmaps.
class SnoopingLoader final : public PictureLoader {
public:
    PicturePtr load(const QString &path) override
    {
        // The hook runs before the file is read, so at read n it sees the windows as the first n -
        // 1 reads left them.
        if (onLoad)
            onLoad();
        // Goes to the static read instead of an instance's load, which hands out one shared
        // picture for equal bytes. Distinct pictures are what let a test tell which read ended up
        // in which target.
        PicturePtr read = FilePictureLoader::read(path);
        // Only the start of the name counts, so "bitmap.ico" still passes the program's name test
        // and reaches the loader. Such a file must be a readable icon, because its images are
        // taken straight from the result.
        if (QFileInfo(path).fileName().startsWith(QLatin1String("bitmap")))
            read = std::make_shared<const Picture>(Picture::Kind::Bitmap, read->everyImage());
        // A failed read is recorded too, so returned[i] belongs to read i + 1. Keeping the
        // pointers also keeps the pictures alive, so a later one cannot turn up at an earlier
        // one's address.
        returned.push_back(read);
        return read;
    }
    std::function<void()> onLoad;
    std::vector<PicturePtr> returned;
};

// The program's own loader, with a hook that runs before each read (to change the file).
class ChangingFileLoader final : public PictureLoader {
public:
    PicturePtr load(const QString &path) override
    {
        // Counts from 1: the first read passes 1 to the hook. Without a hook the counter stands
        // still.
        if (beforeRead)
            beforeRead(++reads);
        return real.load(path);
    }
    // One instance serves all reads, so it can give back the picture it already decoded when the
    // bytes are the same; a test below relies on this.
    FilePictureLoader real;
    std::function<void(int)> beforeRead;
    int reads = 0;
};

// The program started with fakes, its file list pointed at a folder of test icons.
class Session {
public:
    // Without a loader the one from the fakes stays in place, and its list of loaded paths can be
    // checked. A loader passed in must replace it before the services are moved into the
    // application, which owns them from then on.
    explicit Session(std::unique_ptr<PictureLoader> loader = nullptr)
    {
        Services services = fakes.take();
        if (loader)
            services.pictureLoader = std::move(loader);
        app = std::make_unique<app::Application>(std::move(services));
        app->start();
        // Looked up after start(), when the form exists. The pointer does not own the form and is
        // valid only while the application keeps it loaded.
        main = app->runtime().forms().find<browser::Form1>();
    }

    // Looked up at each call instead of being stored, because a test unloads this window and has
    // it built again. It gives null while the window is not loaded and does not load it.
    testwindow::Form2 *testWindow() { return app->runtime().forms().find<testwindow::Form2>(); }
    // Declared before the application, so it is destroyed after it: the fakes are still there
    // while the program shuts down.
    FakeServices fakes;
    std::unique_ptr<app::Application> app;
    browser::Form1 *main = nullptr;
};

// A temporary folder that is deleted with this object. Tests declare it before the Session, so the
// files outlast the program that reads them.
class IconFolder {
public:
    IconFolder() { QVERIFY(dir.isValid()); }
    QString path(const QString &name) const { return dir.filePath(name); }
    // A second call with the same name replaces the file, which is how a test changes an icon
    // between two reads. The default holds two images, a red one of 16 px and a blue one of 32 px.
    void icon(const QString &name, std::vector<PreviewIcons::Entry> entries = {{16, Qt::red}, {32, Qt::blue}})
    {
        QVERIFY(PreviewIcons::write(path(name), PreviewIcons::ico(entries)));
    }
    void bytes(const QString &name, const QByteArray &content) { QVERIFY(PreviewIcons::write(path(name), content)); }
    QTemporaryDir dir;
};

// Compares the exact spelling, so "A.ICO" and "a.ico" are different entries. Returns -1 when the
// list has no such row.
int rowOf(const FileListBox &list, const QString &name)
{
    for (int i = 0; i < list.ListCount(); ++i) {
        if (list.List(i) == name)
            return i;
    }
    return -1;
}

// Selecting the row runs the program's whole reaction before setListIndex returns, so callers
// check titles, pictures and messages right afterwards without waiting. A name missing from the
// list fails here, under its own name, instead of as a puzzling failure later.
void choose(FileListBox &list, const QString &name)
{
    const int row = rowOf(list, name);
    QVERIFY2(row >= 0, qPrintable(name));
    list.setListIndex(row);
}

// Widens the list's pattern so that it holds an entry the window's own pattern never gives it.
void addEntry(FileListBox &list, const QString &name)
{
    // The new name becomes one more alternative after a semicolon. The list is refilled at once,
    // so the next line can already look for the row.
    list.setPattern(list.Pattern() + QStringLiteral(" ; ") + name);
    QVERIFY2(rowOf(list, name) >= 0, qPrintable(name));
}

} // namespace

// Tests that need the running program build their own folder and Session, so none depends on what
// another left behind. Most look at the reads through the counting loader of the fakes; those that
// must observe or disturb a single read pass in a loader of their own.
class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void fullPathHasOneSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The root already ends in a slash, so none is added: "/" and "a.ico" give "/a.ico", not
        // "//a.ico". The drive root below follows the same rule.
        QTest::newRow("root") << "/"
                              << "a.ico"
                              << "/a.ico";
        QTest::newRow("folder") << "/home/ana/Dibujos"
                                << "a.ico"
                                << "/home/ana/Dibujos/a.ico";
        QTest::newRow("drive root as Qt writes it") << "C:/"
                                                    << "a.ico"
                                                    << "C:/a.ico";
        // The backslash is neither turned into a slash nor taken as a separator; the name arrives
        // in the path unchanged.
        QTest::newRow("backslash is part of a name") << "/home"
                                                     << "a\\b.ico"
                                                     << "/home/a\\b.ico";
        // The separator is added even when no name follows it.
        QTest::newRow("no name") << "/home"
                                 << ""
                                 << "/home/";
    }
    void fullPathHasOneSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(browser::IconFileName::fullPath(folder, name), expected);
    }

    // The dot is not part of the test: "aico" passes because it ends in "ico". "a.icon" ends in
    // "con", "a.ico2" in "co2" and "a.ico" with a blank in "co" and the blank, so they fail. A
    // path shorter than three letters fails as well.
    void nameTestLooksAtTheLastThreeLetters_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a.ico") << "/d/a.ico" << true;
        QTest::newRow("A.ICO") << "/d/A.ICO" << true;
        QTest::newRow("a.Ico") << "/d/a.Ico" << true;
        QTest::newRow("a.iCo") << "/d/a.iCo" << true;
        QTest::newRow("no dot") << "/d/aico" << true;
        QTest::newRow("a.icon") << "/d/a.icon" << false;
        QTest::newRow("a.ico2") << "/d/a.ico2" << false;
        QTest::newRow("a.ic") << "/d/a.ic" << false;
        QTest::newRow("a.ico with a blank") << "/d/a.ico " << false;
        QTest::newRow("empty") << "" << false;
    }
    void nameTestLooksAtTheLastThreeLetters()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QCOMPARE(browser::IconFileName::endsInIco(path), accepted);
    }

    void everyCaseOfIcoIsAcceptedFromTheList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a.ico") << "a.ico";
        QTest::newRow("A.ICO") << "A.ICO";
        QTest::newRow("a.Ico") << "a.Ico";
    }
    // Covers two steps for each spelling: the list's pattern has to let the file in, or choose
    // finds no row, and then the name test has to accept it.
    void everyCaseOfIcoIsAcceptedFromTheList()
    {
        QFETCH(QString, name);
        IconFolder folder;
        folder.icon(name);
        Session s;
        s.main->File1->setPath(folder.dir.path());
        choose(*s.main->File1, name);
        QVERIFY(s.fakes.messageBox->shown.empty());
        // QStringList(5, x) is a list of five copies of x, so this checks both the number of reads
        // and that each used the full path.
        QCOMPARE(s.fakes.pictureLoader->loaded, QStringList(5, folder.path(name)));
        QCOMPARE(s.main->Caption(), titleFor(name));
        QVERIFY(s.main->Image1->picture());
    }

    void aRefusedNameChangesNothing_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::newRow("a.icon") << "a.icon";
        QTest::newRow("a.ico2") << "a.ico2";
    }
    void aRefusedNameChangesNothing()
    {
        QFETCH(QString, refused);
        IconFolder folder;
        folder.icon("good.ico");
        folder.icon(refused); // a real file, so only the name can refuse it
        Session s;
        FileListBox &list = *s.main->File1;
        list.setPath(folder.dir.path());
        // The window's own pattern keeps such names out, so without this the refusal could not be
        // reached through the list.
        addEntry(list, refused);
        const PicturePtr programIcon = s.main->Icon();

        // Before anything was accepted: the panel, the title and the count stay.
        choose(list, refused);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(s.fakes.messageBox->shown[0].prompt, kRefusal);
        QCOMPARE(s.fakes.messageBox->shown[0].title, QStringLiteral("Orvanto"));
        QVERIFY(s.main->Picture1->isVisibleTo(s.main));
        QCOMPARE(s.main->Caption(), kStartTitle);
        QCOMPARE(s.main->Label2->Caption(), QString());
        // The name is tested before anything is read, so a refused file never reaches the loader.
        QVERIFY(s.fakes.pictureLoader->loaded.isEmpty());
        QCOMPARE(s.main->Icon(), programIcon);

        // After a good icon: the refusal does not bring the panel back nor touch the rest.
        choose(list, "good.ico");
        const PicturePtr shown = s.main->Image1->picture();
        const PicturePtr icon = s.main->Icon();
        const QString count = s.main->Label2->Caption();
        choose(list, refused);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(2));
        QVERIFY(!s.main->Picture1->isVisibleTo(s.main));
        QCOMPARE(s.main->Image1->picture(), shown);
        QCOMPARE(s.main->Icon(), icon);
        QCOMPARE(s.main->Caption(), titleFor("good.ico"));
        QCOMPARE(s.main->Label2->Caption(), count);
        // These are the five reads of good.ico; neither refusal added one.
        QCOMPARE(s.fakes.pictureLoader->loaded.size(), 5);
    }

    void fiveSeparateReadsEachAssignedAtOnceInOrder()
    {
        IconFolder folder;
        folder.icon("logo.ico");
        auto owned = std::make_unique<SnoopingLoader>();
        // The reference is taken before ownership moves into the Session. It stays good as long as
        // the session's application lives, which here is to the end of the test.
        SnoopingLoader &loader = *owned;
        Session s(std::move(owned));
        browser::Form1 &main = *s.main;
        testwindow::Form2 &test = *s.testWindow();
        std::vector<Snapshot> seen;
        loader.onLoad = [&] {
            // The values follow the order of Snapshot's fields, since the struct is filled by
            // position.
            seen.push_back({main.Picture1->isVisibleTo(&main), main.Image1->picture(), main.Image2->picture(),
                            main.Image3->picture(), test.Picture1->picture(), main.Icon(), main.Caption(),
                            main.Label2->Caption()});
        };
        const PicturePtr programIcon = main.Icon();
        main.File1->setPath(folder.dir.path());
        choose(*main.File1, "logo.ico");

        QCOMPARE(seen.size(), std::size_t(5));
        const auto &got = loader.returned;
        // The panel is hidden before the first read; title and count wait for the last.
        for (const Snapshot &at : seen) {
            QVERIFY(!at.panelVisible);
            QCOMPARE(at.title, kStartTitle);
            QCOMPARE(at.count, QString());
        }
        // Row i is what the five targets hold when read i + 1 begins. At the third read, for
        // example, Image1 and Image2 have their pictures while Image3 and the test window are
        // still empty. The last column never changes, because the window icon is set only after
        // the fifth read.
        const std::vector<std::vector<PicturePtr>> assignedBefore = {
            {nullptr, nullptr, nullptr, nullptr, programIcon}, {got[0], nullptr, nullptr, nullptr, programIcon},
            {got[0], got[1], nullptr, nullptr, programIcon},   {got[0], got[1], got[2], nullptr, programIcon},
            {got[0], got[1], got[2], got[3], programIcon},
        };
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const std::vector<PicturePtr> actual = {seen[i].image1, seen[i].image2, seen[i].image3, seen[i].testPicture,
                                                    seen[i].icon};
            QVERIFY2(actual == assignedBefore[i], qPrintable(QStringLiteral("at read %1").arg(i + 1)));
        }
        // Nothing shared: every target holds its own read.
        QCOMPARE(main.Image1->picture(), got[0]);
        QCOMPARE(main.Image2->picture(), got[1]);
        QCOMPARE(main.Image3->picture(), got[2]);
        QCOMPARE(test.Picture1->picture(), got[3]);
        QCOMPARE(main.Icon(), got[4]);
        // Confirms that the five pictures really are different objects. Otherwise the comparisons
        // above could pass with a picture in the wrong target.
        for (std::size_t i = 0; i < got.size(); ++i) {
            for (std::size_t j = i + 1; j < got.size(); ++j)
                QVERIFY(got[i] != got[j]);
        }
        QCOMPARE(main.Caption(), titleFor("logo.ico"));
        // The plural form is expected even for a single file.
        QCOMPARE(main.Label2->Caption(), QStringLiteral("1 \u00ecconos."));
    }

    void eachTargetGetsThePictureOfTheBytesItRead()
    {
        IconFolder folder;
        folder.icon("logo.ico", {{32, Qt::red}});
        auto owned = std::make_unique<ChangingFileLoader>();
        ChangingFileLoader &loader = *owned;
        Session s(std::move(owned));
        browser::Form1 &main = *s.main;
        main.File1->setPath(folder.dir.path());
        // The file is rewritten before the third read, and removed before the fifth.
        loader.beforeRead = [&](int read) {
            // Reads 1 and 2 find the red file and fill Image1 and Image2. Reads 3 and 4 find the
            // green one and fill Image3 and the test window. Read 5 finds no file, so the window
            // icon keeps what it had.
            if (read == 3)
                folder.icon("logo.ico", {{32, Qt::green}});
            if (read == 5)
                QFile::remove(folder.path("logo.ico"));
        };
        const PicturePtr programIcon = main.Icon();
        choose(*main.File1, "logo.ico");
        // In a 32 px image the rim and the cells are 4 px wide, so pixel (16, 16) is in cell (4,
        // 4), counted from the image's corner. Like cell (1, 1), it has the image's own colour and
        // not black.
        const auto colour = [](const PicturePtr &p) { return QColor(p->everyImage().front().image.pixel(16, 16)); };
        QCOMPARE(main.Image1->picture(), main.Image2->picture()); // the same bytes: decoded once
        QCOMPARE(colour(main.Image1->picture()), QColor(Qt::red));
        QCOMPARE(main.Image3->picture(), s.testWindow()->Picture1->picture());
        QCOMPARE(colour(main.Image3->picture()), QColor(Qt::green));
        QCOMPARE(main.Icon(), programIcon); // the failed fifth read gave nothing
        QCOMPARE(main.Caption(), titleFor("logo.ico"));

        // Chosen again while the file is back as it was first: the five targets share one picture.
        loader.beforeRead = nullptr;
        folder.icon("logo.ico", {{32, Qt::red}});
        // The file's row is still the selected one, so the selection is cleared first and the next
        // choice is a real change.
        main.File1->setListIndex(-1);
        choose(*main.File1, "logo.ico");
        QCOMPARE(colour(main.Image1->picture()), QColor(Qt::red));
        for (const PicturePtr &p :
             {main.Image2->picture(), main.Image3->picture(), s.testWindow()->Picture1->picture(), main.Icon()})
            QCOMPARE(p, main.Image1->picture());
    }

    void everySelectionReadsTheFileFiveTimes()
    {
        IconFolder folder;
        folder.icon("a.ico");
        folder.icon("b.ico");
        Session s;
        s.main->File1->setPath(folder.dir.path());
        choose(*s.main->File1, "a.ico");
        choose(*s.main->File1, "b.ico");
        choose(*s.main->File1, "a.ico"); // the same file again: read again, nothing kept
        QStringList expected = QStringList(5, folder.path("a.ico")) + QStringList(5, folder.path("b.ico")) +
                               QStringList(5, folder.path("a.ico"));
        QCOMPARE(s.fakes.pictureLoader->loaded, expected);
    }

    void titleAndCount_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("count");
        QTest::newRow("one file") << 1 << "icon0.ico" << QStringLiteral("1 \u00ecconos.");
        QTest::newRow("twelve files") << 12 << "icon7.ico" << QStringLiteral("12 \u00ecconos.");
        QTest::newRow("name with blanks") << 2 << "icon1 con blancos.ico" << QStringLiteral("2 \u00ecconos.");
    }
    void titleAndCount()
    {
        QFETCH(int, files);
        QFETCH(QString, chosen);
        QFETCH(QString, count);
        IconFolder folder;
        // Only a chosen name with a blank replaces a generated one, and it takes the last place:
        // two files give "icon0.ico" and "icon1 con blancos.ico". In the other rows the chosen
        // name is already among the generated ones, as icon7.ico is among icon0.ico to icon11.ico.
        for (int i = 0; i < files; ++i)
            folder.icon(i == files - 1 && chosen.contains(' ') ? chosen : QStringLiteral("icon%1.ico").arg(i));
        Session s;
        s.main->File1->setPath(folder.dir.path());
        choose(*s.main->File1, chosen);
        QCOMPARE(s.main->Caption(), titleFor(chosen));
        QCOMPARE(s.main->windowTitle(), QStringLiteral("Orvanto - Versi\u00f3n 1.0.8 ") + chosen);
        QCOMPARE(s.main->Label2->Caption(), count);
    }

    void theCountIsTheListsNotTheFolders()
    {
        IconFolder folder;
        folder.icon("a.ico");
        Session s;
        s.main->File1->setPath(folder.dir.path());
        folder.icon("b.ico"); // on disk after the list was filled
        // Choosing a file does not refill the list, so the count stays at 1 although the folder
        // now holds two icons.
        choose(*s.main->File1, "a.ico");
        QCOMPARE(s.main->Label2->Caption(), QStringLiteral("1 \u00ecconos."));
    }

    void aBrokenFileIsNeverReported()
    {
        IconFolder folder;
        // The name ends in "ico", so the file passes the name test and fails only when its content
        // is read.
        folder.bytes("roto.ico", QByteArray("esto no es un icono, solo texto\n"));
        folder.icon("bueno.ico");
        Session s;
        browser::Form1 &main = *s.main;
        const PicturePtr programIcon = main.Icon();
        main.File1->setPath(folder.dir.path());

        // As the first selection: the preview area is empty, title and count are written.
        choose(*main.File1, "roto.ico");
        QVERIFY(s.fakes.messageBox->shown.empty());
        QCOMPARE(s.fakes.pictureLoader->loaded, QStringList(5, folder.path("roto.ico")));
        QVERIFY(!main.Picture1->isVisibleTo(&main));
        QVERIFY(!main.Image1->picture());
        QVERIFY(!main.Image2->picture());
        QVERIFY(!main.Image3->picture());
        QVERIFY(!s.testWindow()->Picture1->picture());
        QCOMPARE(main.Icon(), programIcon);
        QCOMPARE(main.Caption(), titleFor("roto.ico"));
        // The broken file counts as well: the number is that of the list's rows, not of the
        // readable icons.
        QCOMPARE(main.Label2->Caption(), QStringLiteral("2 \u00ecconos."));
        QVERIFY(!s.app->runtime().isEnding());

        // After a good icon: everything keeps the good icon but the title.
        choose(*main.File1, "bueno.ico");
        const std::vector<PicturePtr> good = {main.Image1->picture(), main.Image2->picture(), main.Image3->picture(),
                                              s.testWindow()->Picture1->picture(), main.Icon()};
        for (const PicturePtr &p : good)
            QVERIFY(p);
        // Makes sure the good icon replaced the program's own; otherwise the comparison below
        // would prove nothing about the window icon.
        QVERIFY(good[4] != programIcon);
        choose(*main.File1, "roto.ico");
        const std::vector<PicturePtr> after = {main.Image1->picture(), main.Image2->picture(), main.Image3->picture(),
                                               s.testWindow()->Picture1->picture(), main.Icon()};
        QVERIFY(after == good);
        QCOMPARE(main.Caption(), titleFor("roto.ico"));
        QVERIFY(s.fakes.messageBox->shown.empty());
    }

    void aFileRemovedSinceTheListWasFilledIsNeverReported()
    {
        IconFolder folder;
        folder.icon("ido.ico");
        Session s;
        s.main->File1->setPath(folder.dir.path());
        // Gone from disk, but its row is still in the list, so it can be chosen and the reads
        // fail.
        QVERIFY(QFile::remove(folder.path("ido.ico")));
        choose(*s.main->File1, "ido.ico");
        QVERIFY(s.fakes.messageBox->shown.empty());
        QVERIFY(!s.main->Image1->picture());
        QCOMPARE(s.main->Caption(), titleFor("ido.ico"));
    }

    void aPictureThatIsNoIconSkipsOnlyTheWindowIcon()
    {
        IconFolder folder;
        folder.icon("bitmap.ico");
        auto owned = std::make_unique<SnoopingLoader>();
        SnoopingLoader &loader = *owned;
        Session s(std::move(owned));
        const PicturePtr programIcon = s.main->Icon();
        s.main->File1->setPath(folder.dir.path());
        choose(*s.main->File1, "bitmap.ico");
        // The fifth read still takes place; only its result is not used, because a plain bitmap
        // cannot become the window icon.
        QCOMPARE(loader.returned.size(), std::size_t(5));
        QCOMPARE(s.main->Image1->picture(), loader.returned[0]);
        QCOMPARE(s.main->Image2->picture(), loader.returned[1]);
        QCOMPARE(s.main->Image3->picture(), loader.returned[2]);
        QCOMPARE(s.testWindow()->Picture1->picture(), loader.returned[3]);
        QCOMPARE(s.main->Icon(), programIcon);
        QCOMPARE(s.main->Caption(), titleFor("bitmap.ico"));
        QCOMPARE(s.main->Label2->Caption(), QStringLiteral("1 \u00ecconos."));
        QVERIFY(s.fakes.messageBox->shown.empty());
    }

    void theTestWindowKeepsItsVisibility()
    {
        IconFolder folder;
        folder.icon("a.ico");
        folder.icon("b.ico");
        Session s;
        s.main->File1->setPath(folder.dir.path());
        testwindow::Form2 *test = s.testWindow();

        choose(*s.main->File1, "a.ico"); // hidden: stays hidden, holds the picture
        QVERIFY(!test->isVisible());
        const PicturePtr first = test->Picture1->picture();
        QVERIFY(first);

        // A click on Image1 is what shows the test window. It must appear with the picture it was
        // given while hidden.
        QTest::mouseClick(s.main->Image1, Qt::LeftButton, {}, s.main->Image1->rect().center());
        QVERIFY(test->isVisible());
        QCOMPARE(test->Picture1->picture(), first);

        choose(*s.main->File1, "b.ico"); // visible: stays visible, takes the new picture
        QVERIFY(test->isVisible());
        QVERIFY(test->Picture1->picture() && test->Picture1->picture() != first);

        // Not loaded at all: the reference loads it, hidden, with the picture.
        s.app->runtime().forms().unload(*test);
        QVERIFY(!s.testWindow());
        choose(*s.main->File1, "a.ico");
        // Fetched anew because unloading ended the life of the old form; the pointer in test must
        // not be used from here on.
        testwindow::Form2 *rebuilt = s.testWindow();
        QVERIFY(rebuilt);
        QVERIFY(!rebuilt->isVisible());
        QVERIFY(rebuilt->Picture1->picture());
    }

    void theArrowKeysUpdateEverythingAtEachStep()
    {
        IconFolder folder;
        folder.icon("1.ico", {{32, Qt::red}});
        folder.icon("2.ico", {{32, Qt::green}});
        folder.icon("3.ico", {{32, Qt::blue}});
        Session s;
        browser::Form1 &main = *s.main;
        main.File1->setPath(folder.dir.path());
        // Keyboard focus takes effect only in an active window, and activation arrives through the
        // event loop, so the test waits for it before setting the focus.
        QTRY_VERIFY(main.isActiveWindow());
        main.File1->setFocus();
        choose(*main.File1, "1.ico");
        const QStringList names = {"2.ico", "3.ico"};
        PicturePtr before = main.Image1->picture();
        PicturePtr iconBefore = main.Icon();
        for (int step = 0; step < names.size(); ++step) {
            QTest::keyClick(main.File1, Qt::Key_Down);
            QCOMPARE(main.File1->FileName(), names[step]);
            QCOMPARE(main.Caption(), titleFor(names[step]));
            // The first choice already made five reads, so after step 0 there are 10 and after
            // step 1 there are 15.
            QCOMPARE(s.fakes.pictureLoader->loaded.size(), 5 * (step + 2));
            QCOMPARE(s.fakes.pictureLoader->loaded.back(), folder.path(names[step]));
            QVERIFY(main.Image1->picture() != before);
            QVERIFY(main.Icon() != iconBefore);
            // Pixel (12, 12) of the 32 px image is in cell (3, 3), at 4 px a cell, which shows the
            // image's own colour. This proves that the picture belongs to the new file and is not
            // merely a different object.
            const QColor centre = main.Image1->picture()->natural().image.pixelColor(12, 12);
            QCOMPARE(centre, step == 0 ? QColor(Qt::green) : QColor(Qt::blue));
            before = main.Image1->picture();
            iconBefore = main.Icon();
        }
    }
};

// The program works with widgets, so the tests need the application object that this main creates.
// The moc file is included after the class because the class is declared in this source file and
// not in a header.
QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
