// SPDX-License-Identifier: MIT
// Folder navigation in the main window: the drive, folder and file lists following one
// another over a folder tree made for each test, with drives from a fake volume source.
#include "FakeServices.h"
#include "ListEntries.h"
#include "app/Application.h"
#include "browser/Form1.h"
#include "controls/DirListBox.h"
#include "controls/DriveListBox.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"

#include <QtTest>

using testing_support::FakeServices;

using testing_support::entries;

namespace {

void clickRow(QAbstractItemView &view, int row)
{
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    QVERIFY(rect.isValid());
    view.scrollTo(view.model()->index(row, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(view.model()->index(row, 0)).center());
}

void doubleClickRow(QAbstractItemView &view, int row)
{
    view.scrollTo(view.model()->index(row, 0));
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    QTest::mouseDClick(view.window()->windowHandle(), Qt::LeftButton, {},
                       view.viewport()->mapTo(view.window(), rect.center()));
}

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The tree the program starts in:
//   start/ a.ico B.ICO c.Ico a.txt   start/sub/ s.ico   start/empty/   other/ o.ico
class Session {
public:
    Session()
    {
        QVERIFY(dir_.isValid());
        QDir root(dir_.path());
        for (const char *folder : {"start/sub", "start/empty", "other/inside"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        for (const char *file :
             {"start/a.ico", "start/B.ICO", "start/c.Ico", "start/a.txt", "start/sub/s.ico", "other/o.ico"})
            touch(root.filePath(QString::fromLatin1(file)));
        previous_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(path("start")));
    }
    ~Session() { QDir::setCurrent(previous_); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    QString path(const QString &relative) const { return dir_.filePath(relative); }

    // Starts the program with the fakes as they are set up by then.
    browser::Form1 &start()
    {
        app_ = std::make_unique<app::Application>(fakes.take());
        app_->start();
        browser::Form1 &main = *app_->runtime().forms().find<browser::Form1>();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&main)); }();
        return main;
    }
    app::Application &app() { return *app_; }

    FakeServices fakes;

private:
    QTemporaryDir dir_;
    QString previous_;
    std::unique_ptr<app::Application> app_;
};

// What the preview of the last chosen icon shows; navigation must leave all of it alone.
struct Preview {
    QString title;
    QString count;
    pictures::PicturePtr picture;
    bool panelVisible;

    static Preview of(browser::Form1 &main)
    {
        return {main.windowTitle(), main.Label2->Caption(), main.Image1->picture(), main.Picture1->isVisible()};
    }
    bool operator==(const Preview &other) const
    {
        return title == other.title && count == other.count && picture == other.picture &&
               panelVisible == other.panelVisible;
    }
};

} // namespace

class NavigationTest : public QObject {
    Q_OBJECT

private slots:
    void atStartUpTheListsAgreeOnTheCurrentFolder()
    {
        Session s;
        browser::Form1 &main = s.start();
        QCOMPARE(main.Drive1->Drive(), QStringLiteral("/"));
        QCOMPARE(main.Dir1->Path(), s.path("start"));
        QCOMPARE(main.File1->Path(), s.path("start"));
        QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "B.ICO", "c.Ico"}));
        QCOMPARE(main.File1->ListIndex(), -1);
        QVERIFY(s.fakes.messageBox->shown.empty());
    }

    void aClickInTheFolderListShowsTheOpenFolder()
    {
        Session s;
        browser::Form1 &main = s.start();
        main.Label2->setCaption(QStringLiteral("3 \u00ecconos.")); // as left by a chosen icon
        Preview before = Preview::of(main);

        // One click on a subfolder selects it: the file list shows the folder that is open.
        main.File1->setPath(s.path("other"));
        const int sub = int(entries(*main.Dir1).indexOf(s.path("start/sub")));
        clickRow(*main.Dir1, sub);
        QCOMPARE(main.Dir1->Path(), s.path("start"));
        QCOMPARE(main.File1->Path(), s.path("start"));
        QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "B.ICO", "c.Ico"}));

        // Opened, the file list stays until the next click; then it shows the subfolder.
        main.File1->setListIndex(0);
        before = Preview::of(main); // choosing a file is the preview's business; navigation keeps it
        doubleClickRow(*main.Dir1, sub);
        QCOMPARE(main.Dir1->Path(), s.path("start/sub"));
        clickRow(*main.Dir1, 0);
        QCOMPARE(main.File1->Path(), s.path("start/sub"));
        QCOMPARE(entries(*main.File1), QStringList{"s.ico"});
        QCOMPARE(main.File1->ListIndex(), -1);

        // A folder without icons gives an empty list.
        main.Dir1->setPath(s.path("start/empty"));
        clickRow(*main.Dir1, main.Dir1->ListIndex());
        QCOMPARE(main.File1->ListCount(), 0);
        QVERIFY(Preview::of(main) == before);
        QVERIFY(s.fakes.messageBox->shown.empty());
    }

    void aReadableDriveMovesTheFolderListOnly()
    {
        Session s;
        s.fakes.volumes->listed.push_back({.name = QStringLiteral("Otro [DATOS]"), .root = s.path("other")});
        browser::Form1 &main = s.start();
        Preview before = Preview::of(main);
        QSignalSpy folderChanges(main.Dir1, &controls::DirListBox::Change);
        main.Drive1->setFocus();
        QTest::keyClick(main.Drive1, Qt::Key_Down); // the user picks the next drive
        QCOMPARE(main.Drive1->Drive(), QStringLiteral("Otro [DATOS]"));
        QCOMPARE(main.Dir1->Path(), s.path("other"));
        QCOMPARE(folderChanges.count(), 1);
        QCOMPARE(main.File1->Path(), s.path("start"));
        QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "B.ICO", "c.Ico"}));
        QVERIFY(s.fakes.messageBox->shown.empty());
        QVERIFY(Preview::of(main) == before);

        // The drive already chosen raises nothing and changes nothing.
        main.Drive1->setDrive(QStringLiteral("Otro [DATOS]"));
        QCOMPARE(folderChanges.count(), 1);
    }

    void aDriveThatIsNotReadyAsksForADiskOnce()
    {
        Session s;
        s.fakes.volumes->listed.push_back(
            {.name = QStringLiteral("Disco [CD]"), .root = s.path("other"), .kind = files::VolumeKind::Optical});
        s.fakes.volumes->notReady << QStringLiteral("Disco [CD]");
        browser::Form1 &main = s.start();
        const QStringList folders = entries(*main.Dir1);
        main.Drive1->setFocus();
        QTest::keyClick(main.Drive1, Qt::Key_Down);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(s.fakes.messageBox->shown.front().prompt, QStringLiteral("Favor insertar Disco"));
        QCOMPARE(s.fakes.messageBox->shown.front().title, QStringLiteral("Orvanto"));
        // Nothing is put back: the drive list stays on the new drive, the others where they were.
        QCOMPARE(main.Drive1->Drive(), QStringLiteral("Disco [CD]"));
        QCOMPARE(main.Dir1->Path(), s.path("start"));
        QCOMPARE(entries(*main.Dir1), folders);
        QCOMPARE(main.File1->Path(), s.path("start"));
        QCOMPARE(main.File1->ListCount(), 3);
        QVERIFY(!s.app().runtime().isEnding());
    }

    void aFolderThatHasGoneIsReportedAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("nearest");
        QTest::newRow("the open folder") << "start/sub"
                                         << "start/sub"
                                         << "start";
        QTest::newRow("the open folder and its parent") << "start/sub/deep"
                                                        << "start/sub"
                                                        << "start";
        QTest::newRow("all up to the top of the test's tree") << "start/sub/deep"
                                                              << "start"
                                                              << "";
    }

    void aFolderThatHasGoneIsReportedAndTheProgramGoesOn()
    {
        QFETCH(QString, open);
        QFETCH(QString, removed);
        QFETCH(QString, nearest);
        Session s;
        QVERIFY(QDir(s.path("start")).mkpath(QStringLiteral("sub/deep")));
        browser::Form1 &main = s.start();
        main.Dir1->setPath(s.path(open));
        QSignalSpy folderChanges(main.Dir1, &controls::DirListBox::Change);
        if (removed == QLatin1String("start"))
            QVERIFY(QDir::setCurrent(s.path(QString()))); // a folder in use cannot always go
        QVERIFY(QDir(s.path(removed)).removeRecursively());
        clickRow(*main.Dir1, 0);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        const base::RuntimeError expected(base::ErrorNumber::PathNotFound, s.path(open));
        QCOMPARE(s.fakes.messageBox->shown.front().prompt, core::Runtime::errorMessage(expected));
        QCOMPARE(s.fakes.messageBox->shown.front().title, QStringLiteral("Orvanto"));
        QVERIFY(!s.app().runtime().isEnding());
        QVERIFY(s.fakes.programExit->statuses.empty());
        QCOMPARE(main.File1->Path(), s.path("start"));
        QVERIFY(main.isVisible());

        // The folder list has opened the nearest folder that is still there; the file list
        // follows at the next click, which reports nothing.
        const QString there = QDir::cleanPath(s.path(nearest));
        QCOMPARE(main.Dir1->Path(), there);
        QCOMPARE(folderChanges.count(), 1);
        QVERIFY(!entries(*main.Dir1).contains(s.path(removed)));
        clickRow(*main.Dir1, main.Dir1->ListIndex());
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(main.File1->Path(), there);
        if (nearest == QLatin1String("start"))
            QCOMPARE(entries(*main.File1), (QStringList{"a.ico", "B.ICO", "c.Ico"}));
    }

    void aDriveTakenOutWhileItIsOpenIsReportedAndLeft_data()
    {
        QTest::addColumn<bool>("listedStill");
        QTest::addColumn<bool>("mountFolderStays");
        QTest::newRow("no disk in it, still listed") << true << true;
        QTest::newRow("gone from the system, its empty folder left") << false << true;
        QTest::newRow("gone from the system with its folder") << false << false;
    }

    void aDriveTakenOutWhileItIsOpenIsReportedAndLeft()
    {
        QFETCH(bool, listedStill);
        QFETCH(bool, mountFolderStays);
        Session s;
        QVERIFY(QDir(s.path("other")).mkpath(QStringLiteral("disk/inside")));
        const QString drive = QStringLiteral("Disco [USB]");
        s.fakes.volumes->listed.push_back(
            {.name = drive, .root = s.path("other/disk"), .kind = files::VolumeKind::Removable});
        browser::Form1 &main = s.start();
        main.Drive1->setDrive(drive);
        QCOMPARE(main.Dir1->Path(), s.path("other/disk"));
        clickRow(*main.Dir1, 0);
        QCOMPARE(main.File1->Path(), s.path("other/disk"));
        QVERIFY(s.fakes.messageBox->shown.empty());

        // The disk is taken out: what the mount folder held is no longer there.
        QVERIFY(QDir(s.path("other/disk/inside")).removeRecursively());
        if (!mountFolderStays)
            QVERIFY(QDir(s.path("other/disk")).removeRecursively());
        if (listedStill) {
            s.fakes.volumes->notReady << drive;
        } else {
            s.fakes.volumes->listed.pop_back();
        }
        clickRow(*main.Dir1, 0);
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(s.fakes.messageBox->shown.front().prompt, QStringLiteral("Favor insertar Disco"));
        QVERIFY(!s.app().runtime().isEnding());
        // The folder list has left the drive for the folder its root was mounted in.
        QCOMPARE(main.Dir1->Path(), s.path("other"));
        QCOMPARE(main.File1->Path(), s.path("other/disk"));
        clickRow(*main.Dir1, main.Dir1->ListIndex());
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(main.File1->Path(), s.path("other"));
        QCOMPARE(entries(*main.File1), QStringList{"o.ico"});
    }

    // The box comes while the press that chose the entry is still being handled, and the list
    // refills under it (it opens the folder above): the highlight stays with the entry the list
    // then has current, the open folder, whether a click or a key chose the entry. A subfolder
    // that has gone, opened with a double click or Enter, is reported and the list stays: the
    // highlight goes back to the open folder.
    void afterABoxTheHighlightIsOnTheOpenFolder_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("chosen"); // the entry chosen once the folder or disk has gone
        QTest::addColumn<QString>("how");    // "click", "Up", "double click", "Enter" (after Down)
        QTest::addColumn<QString>("gone");   // "open" or "chosen" folder removed, or the "disk" taken out
        QTest::addColumn<QString>("nearest");
        QTest::newRow("a removed folder's parent clicked") << "start/fx/rm/a/b"
                                                           << "start/fx/rm/a"
                                                           << "click"
                                                           << "open"
                                                           << "start/fx/rm/a";
        QTest::newRow("a removed folder's parent chosen with Up") << "start/fx/rm/a/b"
                                                                  << "start/fx/rm/a"
                                                                  << "Up"
                                                                  << "open"
                                                                  << "start/fx/rm/a";
        QTest::newRow("a folder on a disk taken out clicked") << "other/disk"
                                                              << "other/disk/dos"
                                                              << "click"
                                                              << "disk"
                                                              << "other";
        QTest::newRow("a removed subfolder double-clicked") << "start/fx/rm/a"
                                                            << "start/fx/rm/a/b"
                                                            << "double click"
                                                            << "chosen"
                                                            << "start/fx/rm/a";
        QTest::newRow("a removed subfolder opened with Enter") << "start/fx/rm/a"
                                                               << "start/fx/rm/a/b"
                                                               << "Enter"
                                                               << "chosen"
                                                               << "start/fx/rm/a";
    }

    void afterABoxTheHighlightIsOnTheOpenFolder()
    {
        QFETCH(QString, open);
        QFETCH(QString, chosen);
        QFETCH(QString, how);
        QFETCH(QString, gone);
        QFETCH(QString, nearest);
        Session s;
        for (const char *folder : {"start/fx/rm/a/b", "other/disk/uno", "other/disk/dos"})
            QVERIFY(QDir(s.path(QString())).mkpath(QString::fromLatin1(folder)));
        const QString drive = QStringLiteral("Disco [USB]");
        s.fakes.volumes->listed.push_back(
            {.name = drive, .root = s.path("other/disk"), .kind = files::VolumeKind::Removable});
        browser::Form1 &main = s.start();
        main.Dir1->setPath(s.path(open));
        main.Dir1->setFocus();
        QTRY_VERIFY(main.Dir1->hasFocus());
        if (gone == QLatin1String("disk")) {
            s.fakes.volumes->notReady << drive;
        } else {
            QVERIFY(QDir(s.path(gone == QLatin1String("open") ? open : chosen)).removeRecursively());
        }
        const int row = int(entries(*main.Dir1).indexOf(s.path(chosen)));
        QVERIFY(row >= 0);
        if (how == QLatin1String("click")) {
            clickRow(*main.Dir1, row);
        } else if (how == QLatin1String("double click")) {
            doubleClickRow(*main.Dir1, row);
        } else if (how == QLatin1String("Up")) {
            QCOMPARE(row, main.Dir1->ListIndex() - 1);
            QTest::keyClick(main.Dir1, Qt::Key_Up);
        } else {
            QCOMPARE(row, main.Dir1->ListIndex() + 1);
            QTest::keyClick(main.Dir1, Qt::Key_Down);
            QVERIFY(s.fakes.messageBox->shown.empty());
            QTest::keyClick(main.Dir1, Qt::Key_Return);
        }
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(main.Dir1->Path(), QDir::cleanPath(s.path(nearest)));

        const int openRow = int(entries(*main.Dir1).indexOf(main.Dir1->Path()));
        QCOMPARE(main.Dir1->ListIndex(), openRow);
        const QModelIndexList highlighted = main.Dir1->selectionModel()->selectedIndexes();
        QCOMPARE(highlighted.size(), qsizetype(1));
        QCOMPARE(main.Dir1->List(highlighted.front().row()), main.Dir1->Path());
        // Enter opens what is highlighted: the open folder, so nothing changes and no box comes.
        QTest::keyClick(main.Dir1, Qt::Key_Return);
        QCOMPARE(main.Dir1->Path(), QDir::cleanPath(s.path(nearest)));
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
    }
};

QTEST_MAIN(NavigationTest)
#include "NavigationTest.moc"
