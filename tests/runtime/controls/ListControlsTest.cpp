// SPDX-License-Identifier: MIT
// The drive, folder and file lists over a folder tree made for each test: what they list,
// the events they raise, and how they fail.
#include "FakeServices.h"
#include "ListEntries.h"
#include "controls/BusyCursor.h"
#include "controls/DirListBox.h"
#include "controls/DriveListBox.h"
#include "controls/FileListBox.h"
#include "core/Runtime.h"
#include "files/FileNameCodec.h"
#include "files/FolderReader.h"
#include "files/FolderSnapshot.h"
#include "files/NamePattern.h"
#include "files/StartFolderCache.h"
#include "forms/AccessibleControls.h"

#include <QAccessible>
#include <QScrollBar>
#include <QtTest>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

using base::RuntimeError;
using files::FileNameCodec;
using testing_support::FakeServices;

using testing_support::entries;

namespace {

// A byte that is not valid UTF-8 travels in a QString as a lone low surrogate, 0xDC00 plus the
// byte: 0xE9 becomes 0xDCE9. FileNameCodec::encode turns it back into that byte, which toUtf8()
// would not do.
const QString kLatin1Name = QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".ico"); // "caf\xe9.ico"

// A folder tree on disk, written with POSIX calls so that any byte can be in a name.
class Tree {
public:
    // QVERIFY records a failure and returns from the function it stands in. That is why the
    // helpers that use it return void, and why one that must return a value needs another way to
    // stop.
    Tree() { QVERIFY(dir_.isValid()); }
    // QTemporaryDir cannot remove a name that is not UTF-8: the tree goes byte by byte.
    ~Tree()
    {
        // This body runs before dir_ is destroyed, so QTemporaryDir finds nothing left to remove.
        // FTW_DEPTH visits the contents before their folder, so each folder is empty when remove()
        // reaches it. FTW_PHYS keeps the walk from following links: sub-link goes as a link, not
        // as a second way into sub. The 16 limits the folders held open at once, and a result
        // other than 0 from the callback ends the walk.
        const QByteArray root = FileNameCodec::encode(dir_.path());
        ::chmod(root.constData(), 0755);
        ::nftw(
            root.constData(), [](const char *path, const struct stat *, int, FTW *) { return ::remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    // A tree owns its folder on disk and deletes it when it goes, so two objects must not stand
    // for the same folder.
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;
    QString path(const QString &relative = {}) const
    {
        // Without an argument this is the root with no slash at the end, the form the tests
        // compare with Path().
        return relative.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + relative;
    }
    void file(const QString &relative) const
    {
        // The file is left empty, since the lists are tested on names and kinds of entry alone.
        // The folder that holds it must exist already; a file that is already there is opened
        // again without error.
        const int fd = ::open(FileNameCodec::encode(path(relative)).constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    void folder(const QString &relative) const
    {
        // mkdir makes one level only, so a parent such as "start" has to be made before
        // "start/sub".
        QVERIFY(::mkdir(FileNameCodec::encode(path(relative)).constData(), 0755) == 0);
    }
    void fifo(const QString &relative) const
    {
        // A pipe is an entry that is neither a regular file nor a folder, so its name can match
        // the pattern while its kind rules it out.
        QVERIFY(::mkfifo(FileNameCodec::encode(path(relative)).constData(), 0644) == 0);
    }
    void link(const QString &target, const QString &relative) const
    {
        // The target is stored as given and need not exist, which is how a dangling link is made.
        // A relative target is resolved from the folder holding the link: "../outside" in
        // "start/link.ico" leads to "outside" in the root. The target goes through toUtf8(), so it
        // must be ordinary text; only the link's own name may hold other bytes.
        QVERIFY(::symlink(target.toUtf8().constData(), FileNameCodec::encode(path(relative)).constData()) == 0);
    }

private:
    QTemporaryDir dir_;
};

// A folder with every kind of entry a file or folder list must sort out.
void populate(const Tree &tree)
{
    // Of these, seven match the icon pattern and are visible: a.ico, B.ICO, c.Ico, the accented
    // name, zeta.ico, icono2.ico and Icono10.ico. With kLatin1Name and link.ico below, a file list
    // of the root has nine entries. Tests that use fixed rows or the full order depend on this
    // set.
    for (const char *name : {"a.ico", "B.ICO", "c.Ico", "a.txt", "a.icon", "ico", ".h.ico", "\u00edcono de prueba.ico",
                             "zeta.ico", "icono2.ico", "Icono10.ico"})
        tree.file(QString::fromUtf8(name));
    tree.file(kLatin1Name);
    // From here on the names all end in .ico, so only the kind of entry can decide: the folder,
    // the pipe, the link to the pipe and the dangling link must be left out, and the link to a.ico
    // kept.
    tree.folder(QStringLiteral("x.ico"));
    tree.fifo(QStringLiteral("f.ico"));
    tree.link(QStringLiteral("a.ico"), QStringLiteral("link.ico"));
    tree.link(QStringLiteral("f.ico"), QStringLiteral("pipe-link.ico"));
    tree.link(QStringLiteral("missing.ico"), QStringLiteral("dangling.ico"));
    // "9" and "10" tell an order by value from an order by character, which would put "10" first.
    // "sub" has to be made before the files placed in it.
    for (const char *name : {"sub", "Beta", "10", "9", ".hidden", "empty"})
        tree.folder(QString::fromUtf8(name));
    // A link to a folder counts as a subfolder. The root therefore shows seven: 9, 10, Beta,
    // empty, sub, sub-link and x.ico, with .hidden left out.
    tree.link(QStringLiteral("sub"), QStringLiteral("sub-link"));
    tree.file(QStringLiteral("sub/s1.ico"));
    tree.file(QStringLiteral("sub/s2.ico"));
    tree.folder(QStringLiteral("sub/deeper"));
}

// Runs the step and turns a RuntimeError into its number, so that a test can compare it with an
// expected code. 0 means that nothing of the kind was thrown; an exception of another type passes
// through and fails the test.
int thrown(const std::function<void()> &step)
{
    try {
        step();
    } catch (const RuntimeError &e) {
        return e.number();
    }
    return 0;
}

// visualRect() answers in viewport coordinates, so the click goes to the viewport and not to the
// view itself. The row must be laid out and in sight, or the point falls outside what is shown.
void clickRow(QAbstractItemView &view, int row)
{
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
}

// The view's window must have been shown first, because windowHandle() is null until the native
// window exists.
void doubleClickRow(QAbstractItemView &view, int row)
{
    // The window overload sends press, release, press, double click and release.
    const QRect rect = view.visualRect(view.model()->index(row, 0));
    // The event is sent to the top-level window, so the point has to be moved from the viewport's
    // coordinates to the window's.
    const QPoint at = view.viewport()->mapTo(view.window(), rect.center());
    QTest::mouseDClick(view.window()->windowHandle(), Qt::LeftButton, {}, at);
}

// The two halves of the pattern differ only in case. "c.Ico" fits neither to the letter, so
// listing it shows that matching ignores case.
const core::ControlDef kFileDef{.name = "File1", .kind = core::ControlKind::FileListBox, .pattern = "*.ico ; *.ICO"};
const core::ControlDef kDirDef{.name = "Dir1", .kind = core::ControlKind::DirListBox};
const core::ControlDef kDriveDef{.name = "Drive1", .kind = core::ControlKind::DriveListBox};

// A runtime with fakes and a window to hold the lists.
struct Fixture {
    // Members are built in this order and destroyed in reverse. The fakes must exist before the
    // runtime takes its services from them, and the window goes first at the end, so lists it owns
    // are destroyed while the runtime they refer to is still alive.
    FakeServices fakes;
    // The title is the one expected on the message box when opening a folder fails.
    core::Runtime runtime{core::AppInfo{.Title = QStringLiteral("Orvanto"), .Major = 1, .Minor = 0, .Revision = 8},
                          fakes.take()};
    QWidget window;
    Fixture() { window.resize(300, 300); }
    void show()
    {
        // Waiting for exposure matters because the mouse helpers need a native window and rows
        // that have been laid out.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// The populated tree, shown by a file list.
struct FilledFileList {
    Tree tree;
    Fixture f;
    // Declared after the fixture, the list is destroyed before its parent window and takes itself
    // out of the window's children. In the opposite order the window would try to delete a member
    // it did not allocate.
    controls::FileListBox list{kFileDef, &f.window, f.runtime};
    FilledFileList()
    {
        populate(tree);
        list.setPath(tree.path());
    }
    // Shows the list on its window and gives it the keyboard focus; false if it never gets it.
    bool showFocused()
    {
        // The size is set before the window is shown, so that the rows tests click on have room.
        // Focus arrives through the event loop, hence the wait instead of a plain check; callers
        // wrap the result in QVERIFY.
        list.setGeometry(0, 0, 200, 200);
        f.show();
        list.setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([this] { return list.hasFocus(); });
    }
};

// The populated tree, opened in a folder list on a shown window.
struct ShownFolderList {
    Tree tree;
    Fixture f;
    // Allocated with new and given a parent, so the window deletes it; nothing here may delete it
    // as well.
    controls::DirListBox *dirs = new controls::DirListBox(kDirDef, &f.window, f.runtime);
    ShownFolderList()
    {
        populate(tree);
        dirs->setGeometry(0, 0, 250, 280);
        dirs->setPath(tree.path());
        f.show();
    }
};

// Gives both sides of a comparison the same plain order, for readers whose order is not under
// test. Uppercase comes before lowercase here, and expected lists written out by hand must already
// be in this order.
QStringList sorted(const std::vector<QString> &names)
{
    QStringList list(names.begin(), names.end());
    list.sort();
    return list;
}

// A link in "start" to a file outside it. Turning that file into a folder changes what a
// fresh read of "start" lists (the link then counts as a subfolder) but not "start" itself,
// so it tells what a read made before the turn found from what a read after it finds.
struct LinkedOutside {
    Tree tree;
    LinkedOutside()
    {
        tree.folder(QStringLiteral("start"));
        tree.folder(QStringLiteral("start/sub"));
        tree.file(QStringLiteral("start/here.ico"));
        tree.file(QStringLiteral("outside"));
        // While "outside" is a file, link.ico is listed as a file; once it is a folder, link.ico
        // moves to the subfolders. Which of the two lists holds link.ico tells an old read from a
        // fresh one.
        tree.link(QStringLiteral("../outside"), QStringLiteral("start/link.ico"));
    }
    QString start() const { return tree.path(QStringLiteral("start")); }
    // The start folder read ahead, the read ended, and the link's target turned afterwards.
    std::unique_ptr<files::BackgroundSnapshot> readAheadThenTurn() const
    {
        // The wait has to come before the turn: a read still under way could see the target in
        // either state. The caller receives the finished read and hands it on to a cache.
        auto read = std::make_unique<files::BackgroundSnapshot>(start());
        read->wait();
        const QByteArray outside = FileNameCodec::encode(tree.path(QStringLiteral("outside")));
        // The file is replaced by a folder of the same name, which alters the entries of the root
        // and leaves those of "start" alone. This function returns a value, so QVERIFY cannot be
        // used here; qFatal ends the run instead.
        if (::unlink(outside.constData()) != 0 || ::mkdir(outside.constData(), 0755) != 0)
            qFatal("the link's target could not be turned into a folder");
        return read;
    }
};

// Built from the pattern the file lists are given, so direct reads and lists select the same
// names. It must stay below kFileDef, since objects at this level are initialized in the order
// they are written.
const files::NamePattern kIcons{QString::fromUtf8(kFileDef.pattern)};

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot whose name ends in _data
// supplies the rows for the one it is named after. The class has no members: each test builds its
// own tree, fakes and lists, so tests can be run alone or in another order.
class ListControlsTest : public QObject {
    Q_OBJECT

private slots:
    void fileListShowsTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("lower case") << "a.ico" << true;
        QTest::newRow("upper case") << "B.ICO" << true;
        QTest::newRow("mixed case") << "c.Ico" << true;
        QTest::newRow("accents and blanks") << QStringLiteral("\u00edcono de prueba.ico") << true;
        QTest::newRow("not valid UTF-8") << kLatin1Name << true;
        QTest::newRow("a link to an icon file") << "link.ico" << true;
        QTest::newRow("another ending") << "a.txt" << false;
        QTest::newRow("a longer ending") << "a.icon" << false;
        QTest::newRow("the ending alone, no point") << "ico" << false;
        QTest::newRow("a folder") << "x.ico" << false;
        // The ending matches the pattern, so the point at the start is the only reason to leave it
        // out.
        QTest::newRow("hidden") << ".h.ico" << false;
        QTest::newRow("a pipe") << "f.ico" << false;
        QTest::newRow("a link to a pipe") << "pipe-link.ico" << false;
        QTest::newRow("a dangling link") << "dangling.ico" << false;
    }

    void fileListShowsTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, listed);
        FilledFileList filled;
        controls::FileListBox &list = filled.list;
        // contains() compares exactly, so a name must also be listed in the case it has on disk.
        QCOMPARE(entries(list).contains(name), listed);
    }

    void fileListIsSortedAsAFileManagerSortsIt()
    {
        FilledFileList filled;
        Tree &tree = filled.tree;
        controls::FileListBox &list = filled.list;
        // Case aside, accents where the language puts them, numbers by value.
        QStringList shown = entries(list);
        // This also checks that the name is listed, since removeOne() returns false when it finds
        // nothing.
        QVERIFY(shown.removeOne(kLatin1Name)); // where a name that is not text sorts is no matter
        // By character code B.ICO would come first and the accented name last. Here the accent
        // weighs less than the letters, so the name sorts with the other "icono" entries, its
        // blank ahead of the 2. Then 2 comes before 10, whatever the capital in Icono10.ico.
        const QStringList expected = {
            "a.ico",      "B.ICO",       "c.Ico",    QStringLiteral("\u00edcono de prueba.ico"),
            "icono2.ico", "Icono10.ico", "link.ico", "zeta.ico"};
        QCOMPARE(shown, expected);
        QCOMPARE(list.Path(), tree.path());
        QCOMPARE(list.Pattern(), QStringLiteral("*.ico ; *.ICO"));
    }

    void aListShownWithItsCurrentEntryOutOfSightScrollsToIt()
    {
        // The entries are laid out just after the list is shown, not as it is: the entry made
        // current while the list was hidden still comes into sight before it is drawn.
        FilledFileList filled;
        controls::FileListBox &list = filled.list;
        // 40 pixels are too few for nine entries, so the last one starts out below the visible
        // part.
        list.setGeometry(0, 0, 200, 40);
        list.setListIndex(list.ListCount() - 1);
        filled.f.show();
        // The layout comes later through the event loop, so the check is repeated until it holds
        // or times out.
        QTRY_VERIFY(list.viewport()->rect().contains(list.visualRect(list.currentIndex()).center()));
        QVERIFY(list.verticalScrollBar()->value() > 0);
    }

    void aNameThatIsNotUtf8OpensAsListed()
    {
        FilledFileList filled;
        controls::FileListBox &list = filled.list;
        list.setListIndex(int(entries(list).indexOf(kLatin1Name)));
        QCOMPARE(list.FileName(), kLatin1Name);
        const QByteArray full = FileNameCodec::encode(list.Path() + QLatin1Char('/') + list.FileName());
        QVERIFY(full.endsWith("caf\xe9.ico"));
        // Opened without O_CREAT, so this succeeds only if the encoded name has exactly the bytes
        // of the file the tree made.
        const int fd = ::open(full.constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        ::close(fd);
    }

    void refillingSelectsNothingAndRaisesNoClick()
    {
        FilledFileList filled;
        Tree &tree = filled.tree;
        controls::FileListBox &list = filled.list;
        QSignalSpy clicks(&list, &controls::FileListBox::Click);
        // A choice made by the program raises Click just as a user's choice does. That gives a
        // count of 1, against which the silent refills below are measured.
        list.setListIndex(1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(list.FileName(), QStringLiteral("B.ICO"));
        list.setPath(tree.path(QStringLiteral("sub")));
        QCOMPARE(entries(list), (QStringList{"s1.ico", "s2.ico"}));
        // Row 1 was chosen and the new folder also has a row 1, s2.ico. The selection must be
        // dropped and not carried over to an unrelated file, and dropping it must not count as a
        // click.
        QCOMPARE(list.ListIndex(), -1);
        QCOMPARE(list.FileName(), QString());
        QCOMPARE(clicks.count(), 1);
        list.setPath(tree.path(QStringLiteral("empty")));
        QCOMPARE(list.ListCount(), 0);
        QCOMPARE(clicks.count(), 1);
    }

    void fileListClicksFollowTheMouseAndTheKeys()
    {
        FilledFileList filled;
        controls::FileListBox *list = &filled.list;
        QSignalSpy clicks(list, &controls::FileListBox::Click);

        // Focus alone chooses nothing; the first Down chooses the first entry.
        QVERIFY(filled.showFocused());
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(list->ListIndex(), -1);
        // With nothing chosen there is no entry to move down from, so the key must land on row 0
        // and not skip to row 1.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->FileName(), QStringLiteral("a.ico"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->FileName(), QStringLiteral("B.ICO"));
        QCOMPARE(clicks.count(), 2);

        clickRow(*list, 2);
        QCOMPARE(list->FileName(), QStringLiteral("c.Ico"));
        QCOMPARE(clicks.count(), 3);
        clickRow(*list, 2); // the same entry again: the selection does not change
        QCOMPARE(clicks.count(), 3);
    }

    // A screen reader selects an entry through the list's accessible interface (what AT-SPI's
    // actions and selection reach), and that chooses the entry as a click does.
    // Through the program's own accessible interfaces, as a screen reader reaches the list: the
    // entry's toggle action, and the list's selection where the toolkit offers one (Qt 6.5 on).
    void anEntrySelectedByAScreenReaderIsChosen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the entry's toggle action") << "toggle";
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        QTest::newRow("the list's selection") << "selection";
#endif
    }

    void anEntrySelectedByAScreenReaderIsChosen()
    {
        QFETCH(QString, how);
        // Installed before the list is queried, so that the query below is answered by the
        // program's own interfaces.
        forms::AccessibleControls::install();
        FilledFileList filled;
        controls::FileListBox *list = &filled.list;
        QVERIFY(filled.showFocused());
        // The spy starts after the list has focus, so it counts the choices made through the
        // accessible interface alone.
        QSignalSpy clicks(list, &controls::FileListBox::Click);
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(list);
        QVERIFY(access);
        // Row 2 and then row 0 are two different entries, so each selection is a change and the
        // total must be two clicks. The last one leaves a.ico chosen.
        for (const int row : {2, 0}) {
            QAccessibleInterface *entry = access->child(row);
            QVERIFY(entry);
            if (how == QLatin1String("toggle")) {
                QVERIFY(entry->actionInterface());
                // Toggle must be the only action an entry offers; adding another one means
                // changing this comparison.
                QCOMPARE(entry->actionInterface()->actionNames(),
                         QStringList{QAccessibleActionInterface::toggleAction()});
                entry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            } else {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
                QVERIFY(access->selectionInterface());
                QVERIFY(access->selectionInterface()->select(entry));
#endif
            }
            QCOMPARE(list->ListIndex(), row);
        }
        QCOMPARE(list->FileName(), QStringLiteral("a.ico"));
        QCOMPARE(clicks.count(), 2);
    }

    void withNothingChosenEndChoosesTheLastEntry()
    {
        FilledFileList filled;
        controls::FileListBox *list = &filled.list;
        QSignalSpy clicks(list, &controls::FileListBox::Click);
        QVERIFY(filled.showFocused());
        // From no choice at all, End goes straight to the last row and raises one Click, with none
        // for the rows in between.
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->ListIndex(), list->ListCount() - 1);
        QCOMPARE(clicks.count(), 1);
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->FileName(), QStringLiteral("a.ico"));
        QCOMPARE(clicks.count(), 2);
    }

    void listsKeepWhatTheyShowWhenAFolderCannotBeRead()
    {
        Tree tree;
        populate(tree);
        tree.folder(QStringLiteral("locked"));
        Fixture f;
        controls::FileListBox files(kFileDef, &f.window, f.runtime);
        controls::DirListBox dirs(kDirDef, &f.window, f.runtime);
        files.setPath(tree.path());
        dirs.setPath(tree.path());
        const QStringList shownFiles = entries(files);
        const QStringList shownDirs = entries(dirs);
        // Created after the first setPath(), which is a real change of folder, so any Change
        // counted here comes from a refused one.
        QSignalSpy changes(&dirs, &controls::DirListBox::Change);

        // Missing, not a folder, no path at all: not found (76).
        std::vector<std::pair<QString, int>> refused = {
            {tree.path(QStringLiteral("gone")), base::ErrorNumber::PathNotFound},
            {tree.path(QStringLiteral("a.ico")), base::ErrorNumber::PathNotFound},
            {QString(), base::ErrorNumber::PathNotFound}};
        // There but not to be read: an error of access (75). Root reads every folder whatever
        // its permissions (the hardening tests hold it to them).
        if (::geteuid() != 0) {
            // With no permissions left the folder still exists but cannot be listed, which sets it
            // apart from one that is missing.
            QVERIFY(::chmod(FileNameCodec::encode(tree.path(QStringLiteral("locked"))).constData(), 0) == 0);
            refused.emplace_back(tree.path(QStringLiteral("locked")), base::ErrorNumber::PathFileAccess);
        }
        for (const auto &refusal : refused) {
            const QString &folder = refusal.first;
            // Both lists must refuse the same folder with the same number. A failed setPath() has
            // to leave entries and path untouched, as the comparisons after the loop check.
            QCOMPARE(thrown([&] { files.setPath(folder); }), refusal.second);
            QCOMPARE(thrown([&] { dirs.setPath(folder); }), refusal.second);
        }
        QCOMPARE(entries(files), shownFiles);
        QCOMPARE(files.Path(), tree.path());
        QCOMPARE(entries(dirs), shownDirs);
        QCOMPARE(dirs.Path(), tree.path());
        QCOMPARE(changes.count(), 0);
        ::chmod(FileNameCodec::encode(tree.path(QStringLiteral("locked"))).constData(), 0755);
    }

    void aFolderReadInOnePassListsWhatTheListsReadThemselves()
    {
        Tree tree;
        populate(tree);
        const files::FolderSnapshot listing = files::FolderSnapshot::read(tree.path());
        QCOMPARE(listing.error(), 0);
        QVERIFY(listing.isCurrent());
        // Order is not compared, only content: one pass that sorts entries into files and
        // subfolders must agree with two separate reads.
        QCOMPARE(sorted(listing.subfolders()), sorted(files::FolderReader::subfolders(tree.path())));
        QCOMPARE(sorted(listing.files(kIcons).value()), sorted(files::FolderReader::files(tree.path(), kIcons)));
        // The tree has seven visible subfolders and nine matching files. These lower limits keep
        // the comparisons above from passing on lists that are empty on both sides.
        QVERIFY(listing.subfolders().size() >= 6 && listing.files(kIcons)->size() >= 8);
        // A new entry changes the folder itself, so a snapshot taken earlier must notice that it
        // is out of date.
        tree.file(QStringLiteral("new.ico"));
        QVERIFY(!listing.isCurrent());
        // A failed read does not throw. The snapshot keeps the system's errno, while the lists
        // report failures as RuntimeError numbers.
        QCOMPARE(files::FolderSnapshot::read(tree.path(QStringLiteral("gone"))).error(), ENOENT);
        QCOMPARE(files::FolderSnapshot::read(tree.path(QStringLiteral("a.ico"))).error(), ENOTDIR);
    }

    void aReadAheadServesEachListOnceWhileItsFolderIsUnchanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("files");      // empty with an error
        QTest::addColumn<QStringList>("subfolders"); // the same
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("filesNow"); // at the next fill
        // Any read made after the turn sees the link's target as a folder, so link.ico appears
        // here and no longer among the files.
        const QStringList freshFolders = {"link.ico", "sub"};
        QTest::newRow("unchanged: what the read found")
            << "" << QStringList{"here.ico", "link.ico"} << QStringList{"sub"} << 0 << QStringList{"here.ico"};
        // Adding a file changes "start" itself, so the read ahead is dropped. link.ico then leaves
        // the files even though the test did not touch the link.
        QTest::newRow("an entry added since: read again") << "add" << QStringList{"added.ico", "here.ico"}
                                                          << freshFolders << 0 << QStringList{"added.ico", "here.ico"};
        // here.ico is gone and link.ico now counts as a folder, so no files are left to list.
        QTest::newRow("an entry removed since: read again")
            << "remove" << QStringList{} << freshFolders << 0 << QStringList{};
        QTest::newRow("the folder removed since: its error") << "remove folder" << QStringList{} << QStringList{}
                                                             << int(base::ErrorNumber::PathNotFound) << QStringList{};
        QTest::newRow("made unreadable since: its error")
            << "lock" << QStringList{} << QStringList{} << int(base::ErrorNumber::PathNotFound) << QStringList{};
    }

    void aReadAheadServesEachListOnceWhileItsFolderIsUnchanged()
    {
        QFETCH(QString, change);
        // This variable does not hide the namespace of the same name: before :: the compiler looks
        // only for namespaces and types, so files::StartFolderCache below still resolves.
        QFETCH(QStringList, files);
        QFETCH(QStringList, subfolders);
        QFETCH(int, error);
        QFETCH(QStringList, filesNow);
        if (change == QLatin1String("lock") && ::geteuid() == 0)
            QSKIP("root reads every folder whatever its permissions");
        const LinkedOutside linked;
        const QByteArray start = FileNameCodec::encode(linked.start());
        files::StartFolderCache listings;
        // The cache takes over the finished read. The changes below come after this, as they would
        // if the folder changed between reading ahead and filling the lists.
        listings.readAhead(linked.readAheadThenTurn());
        if (change == QLatin1String("add"))
            linked.tree.file(QStringLiteral("start/added.ico"));
        if (change == QLatin1String("remove"))
            QVERIFY(::unlink((start + "/here.ico").constData()) == 0);
        if (change == QLatin1String("remove folder"))
            QVERIFY(QDir(linked.start()).removeRecursively());
        if (change == QLatin1String("lock"))
            QVERIFY(::chmod(start.constData(), 0) == 0);
        // Declared after the tree, so it runs before the tree is removed, also when a check fails
        // and returns early. Without permissions on "start" its contents could not be deleted. If
        // the folder is already gone, the call fails without effect.
        const auto unlock = qScopeGuard([&] { ::chmod(start.constData(), 0755); });

        // When an error is expected, the first call throws and neither comparison is reached;
        // thrown() then supplies the number. A comparison that fails returns from the lambda only,
        // but Qt Test still records it.
        const auto both = [&] {
            QCOMPARE(sorted(listings.files(linked.start(), kIcons)), files);
            QCOMPARE(sorted(listings.subfolders(linked.start())), subfolders);
        };
        QCOMPARE(thrown(both), error);
        // Each list takes the read once; the next fill reads the folder as it is now.
        if (error == 0) {
            QCOMPARE(sorted(listings.files(linked.start(), kIcons)), filesNow);
            // Whatever was changed before, the second fill must come from the disk, so link.ico is
            // now among the subfolders.
            QCOMPARE(sorted(listings.subfolders(linked.start())), (QStringList{"link.ico", "sub"}));
        }
    }

    void aReadAheadOfAnotherFolderIsGivenUp()
    {
        const LinkedOutside linked;
        files::StartFolderCache listings;
        listings.readAhead(linked.readAheadThenTurn());
        // The root holds only "start" and "outside", both folders by now, so no icon files are
        // found. Asking for it is what discards the read of "start".
        QCOMPARE(sorted(listings.files(linked.tree.path(), kIcons)), QStringList{});
        // If the old read were still used, link.ico would be listed here too.
        QCOMPARE(sorted(listings.files(linked.start(), kIcons)), QStringList{"here.ico"});
        QCOMPARE(sorted(listings.subfolders(linked.start())), (QStringList{"link.ico", "sub"}));
    }

    void aReadAheadForAnotherPatternLeavesTheFilesToTheFolder()
    {
        // A read ahead keeps the files of the pattern it was made for alone; a file list of
        // another pattern reads the folder itself.
        Tree tree;
        tree.file(QStringLiteral("a.ico"));
        tree.file(QStringLiteral("b.txt"));
        tree.folder(QStringLiteral("sub"));
        files::StartFolderCache listings;
        // The pattern of the read is given as text. The other tests leave it out, and their reads
        // still serve kIcons.
        auto read = std::make_unique<files::BackgroundSnapshot>(tree.path(), QStringLiteral("*.ico"));
        read->wait();
        listings.readAhead(std::move(read));
        QCOMPARE(sorted(listings.files(tree.path(), files::NamePattern(QStringLiteral("*.txt")))),
                 QStringList{"b.txt"});
        QCOMPARE(sorted(listings.subfolders(tree.path())), QStringList{"sub"});
    }

    void aFolderThatCouldNotBeReadAheadIsReadWhenTheListsAsk()
    {
        Tree tree;
        const QString later = tree.path(QStringLiteral("later"));
        files::StartFolderCache listings;
        // The folder does not exist yet, so this read ends in failure. It is made afterwards, and
        // the cache must then look again and not repeat the old error.
        auto read = std::make_unique<files::BackgroundSnapshot>(later);
        read->wait();
        listings.readAhead(std::move(read));
        tree.folder(QStringLiteral("later"));
        tree.file(QStringLiteral("later/a.ico"));
        QCOMPARE(sorted(listings.files(later, kIcons)), QStringList{"a.ico"});
        // A folder that is still missing when asked for does raise an error, so a failure is put
        // off, not swallowed.
        QCOMPARE(thrown([&] { listings.subfolders(tree.path(QStringLiteral("gone"))); }),
                 int(base::ErrorNumber::PathNotFound));
    }

    void listsBuiltInTheFolderReadAheadShowWhatTheReadFound()
    {
        const LinkedOutside linked;
        Fixture f;
        // Handed over before the lists are built, because their constructors already fill them
        // from the current folder.
        f.runtime.folders().readAhead(linked.readAheadThenTurn());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(linked.start()));
        // The current folder belongs to the whole process. The guard restores it even if a check
        // fails, and before the tree that contains it is removed.
        const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
        // The test rests on this: a read ahead made for another folder is given up, so the lists
        // must open in the very folder that was read.
        QCOMPARE(files::FolderReader::currentFolder(), linked.start());
        controls::FileListBox files(kFileDef, &f.window, f.runtime);
        controls::DirListBox dirs(kDirDef, &f.window, f.runtime);
        QCOMPARE(entries(files), (QStringList{"here.ico", "link.ico"}));
        // The folder list starts with the chain of parent folders, which depends on where the
        // temporary folder lies. So the test looks for single entries instead of comparing the
        // whole list.
        QVERIFY(entries(dirs).contains(linked.start() + QStringLiteral("/sub")));
        QVERIFY(!entries(dirs).contains(linked.start() + QStringLiteral("/link.ico")));
        // Filled again, they show the folder as it is now.
        files.setPath(linked.start());
        dirs.setPath(linked.start());
        QCOMPARE(entries(files), QStringList{"here.ico"});
        QVERIFY(entries(dirs).contains(linked.start() + QStringLiteral("/link.ico")));
    }

    void folderListShowsTheChainThenTheSubfolders()
    {
        Tree tree;
        populate(tree);
        Fixture f;
        // The tree's folder is a drive of its own here, so the chain is short.
        f.fakes.volumes->listed.push_back({.name = QStringLiteral("Prueba"), .root = tree.path()});
        controls::DirListBox dirs(kDirDef, &f.window, f.runtime);
        QSignalSpy changes(&dirs, &controls::DirListBox::Change);
        dirs.setPath(tree.path(QStringLiteral("sub")));
        QCOMPARE(changes.count(), 1);
        // The chain runs from the drive's root down to the open folder, followed by the subfolders
        // of that folder alone. The files in "sub" do not appear.
        QCOMPARE(entries(dirs), (QStringList{tree.path(), tree.path("sub"), tree.path("sub/deeper")}));

        // A relative path starts from the folder the list has open, here "sub", and not from the
        // process's current folder.
        dirs.setPath(QStringLiteral(".."));
        QCOMPARE(dirs.Path(), tree.path());
        // Numbers by value, case aside; links to folders count, hidden folders do not.
        const QStringList expected = {tree.path(),        tree.path("9"),   tree.path("10"),       tree.path("Beta"),
                                      tree.path("empty"), tree.path("sub"), tree.path("sub-link"), tree.path("x.ico")};
        QCOMPARE(entries(dirs), expected);
        // The open folder is the selected entry; the chain is drawn open and indented.
        QCOMPARE(dirs.ListIndex(), 0);
        // The model shows short texts while List() gives full paths: row 1 reads "9" on screen and
        // stands for the tree's path followed by "/9".
        const QAbstractItemModel &model = *dirs.model();
        QCOMPARE(model.index(0, 0).data().toString(), tree.path());
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("9"));
        // The value under this role grows with depth, so a subfolder must have a larger one than
        // the open folder above it.
        QVERIFY(model.index(1, 0).data(Qt::UserRole + 1).toInt() > model.index(0, 0).data(Qt::UserRole + 1).toInt());

        // Giving the drive's name opens its root.
        dirs.setPath(tree.path("sub"));
        // "Prueba" is the name of a drive and of no folder in "sub", so it has to be recognized as
        // a drive instead of being joined to the open path.
        dirs.setPath(QStringLiteral("Prueba"));
        QCOMPARE(dirs.Path(), tree.path());
        // The same folder again is no change.
        const int before = int(changes.count());
        dirs.setPath(tree.path());
        QCOMPARE(changes.count(), before);
    }

    void aDriveThatIsNotReadyFailsWith68()
    {
        Tree tree;
        populate(tree);
        Fixture f;
        // The drive's root lies inside the tree. The tree itself belongs to another drive that is
        // ready, so it can be opened first.
        f.fakes.volumes->listed.push_back({.name = QStringLiteral("Disco [CD]"), .root = tree.path("sub")});
        f.fakes.volumes->notReady << QStringLiteral("Disco [CD]");
        controls::DirListBox dirs(kDirDef, &f.window, f.runtime);
        dirs.setPath(tree.path());
        const QStringList shown = entries(dirs);
        QCOMPARE(thrown([&] { dirs.setPath(QStringLiteral("Disco [CD]")); }), base::ErrorNumber::DeviceUnavailable);
        // "sub/deeper" exists on disk and could be read. It is refused because it lies under the
        // root of the drive that is not ready, so a plain path does not get round the drive's
        // state.
        QCOMPARE(thrown([&] { dirs.setPath(tree.path("sub/deeper")); }), base::ErrorNumber::DeviceUnavailable);
        QCOMPARE(entries(dirs), shown);
        QCOMPARE(dirs.Path(), tree.path());
    }

    void folderListSelectsOnAClickAndOpensOnADoubleClickOrEnter()
    {
        ShownFolderList fixture;
        Tree &tree = fixture.tree;
        Fixture &f = fixture.f;
        controls::DirListBox *dirs = fixture.dirs;
        QSignalSpy clicks(dirs, &controls::DirListBox::Click);
        QSignalSpy changes(dirs, &controls::DirListBox::Change);
        const int sub = int(entries(*dirs).indexOf(tree.path("sub")));
        // indexOf() gives -1 when the entry is missing, and row 0 is the top of the chain, so a
        // subfolder must be above 0.
        QVERIFY(sub > 0);

        clickRow(*dirs, sub);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(dirs->ListIndex(), sub);
        // A single click selects without opening, so Path() and ListIndex() may point to different
        // folders.
        QCOMPARE(dirs->Path(), tree.path());
        clickRow(*dirs, sub); // a click on the selected entry is a click too
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(changes.count(), 0);

        doubleClickRow(*dirs, sub);
        QCOMPARE(dirs->Path(), tree.path("sub"));
        QCOMPARE(changes.count(), 1);
        // Opening rebuilds the rows, so the old row number means nothing any more. The selected
        // entry is now the opened folder itself.
        QCOMPARE(dirs->List(dirs->ListIndex()), tree.path("sub"));

        // Keys: Up selects the parent and raises Click; Enter opens it.
        dirs->setFocus();
        // A double click raises clicks of its own, and the test does not fix how many. The count
        // is therefore taken afresh before the key is pressed.
        const int clicksBefore = int(clicks.count());
        QTest::keyClick(dirs, Qt::Key_Up);
        QCOMPARE(clicks.count(), clicksBefore + 1);
        QCOMPARE(dirs->Path(), tree.path("sub"));
        QTest::keyClick(dirs, Qt::Key_Return);
        QCOMPARE(dirs->Path(), tree.path());
        QCOMPARE(changes.count(), 2);
        QVERIFY(f.fakes.messageBox->shown.empty());
    }

    void openingAFolderThatHasGoneIsReportedAndTheListStays()
    {
        ShownFolderList fixture;
        Tree &tree = fixture.tree;
        Fixture &f = fixture.f;
        controls::DirListBox *dirs = fixture.dirs;
        const QStringList shown = entries(*dirs);
        const int empty = int(shown.indexOf(tree.path("empty")));
        // Removed after the list was filled, so the entry is still shown and can be chosen
        // although its folder is gone.
        QVERIFY(::rmdir(FileNameCodec::encode(tree.path("empty")).constData()) == 0);
        dirs->setListIndex(empty);
        dirs->setFocus();
        // When the user opens a folder there is no caller to catch an error, so it has to end in a
        // message box. A setPath() call from code throws instead.
        QTest::keyClick(dirs, Qt::Key_Return);
        QCOMPARE(f.fakes.messageBox->shown.size(), std::size_t(1));
        const auto &message = f.fakes.messageBox->shown.front();
        QCOMPARE(message.title, QStringLiteral("Orvanto"));
        QCOMPARE(message.prompt,
                 core::Runtime::errorMessage(RuntimeError(base::ErrorNumber::PathNotFound, tree.path("empty"))));
        QCOMPARE(dirs->Path(), tree.path());
        QCOMPARE(entries(*dirs), shown);
        // The error is reported and the program goes on: no exit has been asked for.
        QVERIFY(f.fakes.programExit->statuses.empty());
    }

    void driveListRaisesChangeOnlyForAnotherDrive()
    {
        Fixture f;
        f.fakes.volumes->listed.push_back({.name = QStringLiteral("/media/ana/USB [FOTOS]"),
                                           .root = QStringLiteral("/media/ana/USB"),
                                           .kind = files::VolumeKind::Removable});
        auto *drives = new controls::DriveListBox(kDriveDef, &f.window, f.runtime);
        // The fakes already list "/", so the stick added above makes two.
        QCOMPARE(drives->ListCount(), 2);
        QCOMPARE(drives->List(1), QStringLiteral("/media/ana/USB [FOTOS]"));
        QCOMPARE(drives->Drive(), QStringLiteral("/")); // the drive of the current folder
        QSignalSpy changes(drives, &controls::DriveListBox::Change);
        // "/" is the current drive already, so naming it again must not raise Change.
        drives->setDrive(QStringLiteral("/"));
        QCOMPARE(changes.count(), 0);
        drives->setDrive(QStringLiteral("/media/ana/USB [FOTOS]"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(drives->Drive(), QStringLiteral("/media/ana/USB [FOTOS]"));
        // The folder lies under two roots, "/" and "/media/ana/USB". The closer one decides, and
        // as that drive is already chosen nothing is raised.
        drives->setDrive(QStringLiteral("/media/ana/USB/Fotos/2024")); // the drive holding a folder
        QCOMPARE(changes.count(), 1);
        QCOMPARE(thrown([&] { drives->setDrive(QString()); }), base::ErrorNumber::DeviceUnavailable);

        // The stick taken out while chosen stays listed; a new disk shows up, nothing is raised.
        f.fakes.volumes->listed = {{.name = QStringLiteral("/"), .root = QStringLiteral("/")},
                                   {.name = QStringLiteral("/mnt/red"),
                                    .root = QStringLiteral("/mnt/red"),
                                    .kind = files::VolumeKind::Network}};
        drives->refresh();
        // The two drives now present, plus the chosen one that has gone. Dropping it would change
        // the choice without anybody having made one.
        QCOMPARE(drives->ListCount(), 3);
        QCOMPARE(drives->Drive(), QStringLiteral("/media/ana/USB [FOTOS]"));
        QCOMPARE(changes.count(), 1);

        // A user's pick with the keys.
        f.show();
        drives->setFocus();
        // Up from the stick must reach /mnt/red, so the drive that was kept stands directly below
        // it.
        QTest::keyClick(drives, Qt::Key_Up);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(drives->Drive(), QStringLiteral("/mnt/red"));
    }

    void aFolderNamedInAnyBytesOpens()
    {
        Tree tree;
        // One name mixes a stray byte, 0xF1, with a correctly encoded accent. Only the stray byte
        // may become a surrogate (0xDCF1); the accent stays a normal character.
        const QString folder = QStringLiteral("a") + QChar(0xDCF1) + QStringLiteral("o \u00e9"); // "a\xf1o \xc3\xa9"
        tree.folder(folder);
        tree.file(folder + QStringLiteral("/dentro.ico"));
        Fixture f;
        controls::DirListBox dirs(kDirDef, &f.window, f.runtime);
        controls::FileListBox files(kFileDef, &f.window, f.runtime);
        dirs.setPath(tree.path());
        const int row = int(entries(dirs).indexOf(tree.path(folder)));
        QVERIFY(row > 0);
        QCOMPARE(dirs.model()->index(row, 0).data().toString(), folder);
        // The path goes from the list back to the disk and on to the file list, as it does when a
        // user picks a folder. A byte lost on the way would make one of the calls fail.
        dirs.setPath(dirs.List(row));
        QCOMPARE(dirs.Path(), tree.path(folder));
        files.setPath(dirs.Path());
        QCOMPARE(entries(files), QStringList{"dentro.ico"});
    }

    void aLongFillShowsTheBusyCursorUntilItEnds()
    {
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            // The fill lasts as long as this object, so the inner braces mark its end.
            const controls::BusyCursor busy;
            controls::BusyCursor::tick(); // a quick fill shows nothing
            QVERIFY(!QGuiApplication::overrideCursor());
            QTest::qSleep(80);
            // qSleep() runs no event loop, so no timer can have changed the cursor: this tick must
            // find that enough time has passed and set it.
            controls::BusyCursor::tick();
            QVERIFY(QGuiApplication::overrideCursor());
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The end of the scope has to take the cursor away again, since an override left behind
        // would stay on the whole application.
        QVERIFY(!QGuiApplication::overrideCursor());
        controls::BusyCursor::tick(); // no fill under way
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void patternMatchesEveryCaseOfTheEnding_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        const QString icons = QStringLiteral("*.ico ; *.ICO");
        QTest::newRow("lower") << icons << "a.ico" << true;
        QTest::newRow("mixed") << icons << "a.iCo" << true;
        QTest::newRow("blank in the name") << icons << "mi icono.ICO" << true;
        QTest::newRow("longer ending") << icons << "a.icon" << false;
        // The pattern must cover the name to its end; containing ".ico" somewhere is not enough.
        QTest::newRow("inner ending") << icons << "a.ico.txt" << false;
        QTest::newRow("no point") << icons << "aico" << false;
        QTest::newRow("question mark") << "?.ico"
                                       << "a.ICO" << true;
        QTest::newRow("question mark, two letters") << "?.ico"
                                                    << "ab.ico" << false;
        QTest::newRow("no pattern") << ""
                                    << "anything" << true;
        // Blanks around a separator are not part of a pattern, and empty pieces are dropped. " ; "
        // therefore leaves no pattern at all, which matches everything, as the empty text does.
        QTest::newRow("only blanks and separators") << " ; "
                                                    << "anything" << true;
    }

    void patternMatchesEveryCaseOfTheEnding()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        const files::NamePattern p(pattern);
        QCOMPARE(p.matches(name), matches);
        // Names can be matched as text or as the raw bytes a folder read delivers. Both forms must
        // give the same answer, or a name could be listed by one reader and left out by another.
        const QByteArray bytes = FileNameCodec::encode(name);
        QCOMPARE(p.matches(bytes.constData(), bytes.size()), matches);
    }
};

// Creates the application object that widgets need and then runs the tests. The .moc include below
// is required because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ListControlsTest)
#include "ListControlsTest.moc"
