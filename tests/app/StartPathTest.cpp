// SPDX-License-Identifier: MIT
// The program started with a file or folder, as main starts it: in the folder the argument
// names (the given folder, or the given file's), with the file chosen there as a click on it
// chooses it, once the window is shown. What a click could not choose is answered as that
// click would be; a folder that cannot be opened leaves the start as without an argument.
#include "app/StartPath.h"
#include "FakeServices.h"
#include "HeldToPermissions.h"
#include "PreviewIcons.h"
#include "ProgramSession.h"
#include "app/Application.h"
#include "browser/Form1.h"
#include "controls/DirListBox.h"
#include "controls/FileListBox.h"
#include "controls/PictureBox.h"
#include "files/FileNameCodec.h"
#include "files/FolderReader.h"
#include "testwindow/Form2.h"

#include <QScrollBar>
#include <QtTest>

#include <cstdio>
#include <optional>
#include <vector>

#include <dirent.h>

using Arguments = QList<QByteArray>;

namespace {
// The title while nothing is chosen; once a file is chosen the cases expect titleFor of its name
// instead.
const QString kStartTitle = QStringLiteral("Orvanto   Versi\u00f3n 1.0.8");
const QString kRefusal = QStringLiteral("El Archivo no es un \u00eccono.");
constexpr char kRootMark[] = "@"; // stands for the test folder's full path in an argument
} // namespace

// Builds one folder of icons, odd names and closed entries, then runs StartPath and Application on
// it with different argument lists. initTestCase makes the folder and cleanupTestCase makes it
// removable again; the cases in between share it and must leave its files as they are. The table
// test looks at each start twice, before and after the posted events are delivered, because the
// choice of the file waits in that queue. The long list has a folder of its own and a running
// event loop, since it is about where the list has scrolled to.
class StartPathTest : public QObject {
    Q_OBJECT

private:
    // Its destructor deletes the folder, and that runs after cleanupTestCase, so what was closed
    // has to be opened again there.
    QTemporaryDir root_;
    // A StartPath moves the whole process to the folder it is given, so the first one is kept to
    // return to.
    QString previous_;
    QByteArray odd_; // a file Qt cannot name, removed by the test itself

    // An icon file, one image of its own colour.
    static bool icon(const QString &path, QColor color)
    {
        return PreviewIcons::write(path, PreviewIcons::ico({{.size = 32, .color = color}}));
    }

    QString at(const QString &relative) const { return QDir(root_.path()).filePath(relative); }

private slots:
    void initTestCase()
    {
        previous_ = QDir::currentPath();
        QVERIFY(root_.isValid());
        QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("iconos")));
        QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("cerrada")));
        // cerrada must still be writable here, which is why its permissions are taken away only at
        // the end of this method.
        for (const char *name : {"iconos/a.ico", "iconos/b.ico", "iconos/c d.ico", "iconos/cerrado.ico",
                                 "iconos/.oculto.ico", "a.ico", "-guion.ico", "cerrada/z.ico"})
            QVERIFY(icon(at(QString::fromUtf8(name)), Qt::blue));
        // A name that is no valid UTF-8, as the system keeps it.
        odd_ = QFile::encodeName(at(QStringLiteral("iconos/"))) + "\xff.ico";
        const QByteArray bytes = PreviewIcons::ico({{.size = 32, .color = Qt::green}});
        // fopen takes the name as raw bytes. QFile would take a QString, and the lone byte 0xff
        // does not come through that conversion unchanged.
        std::FILE *file = std::fopen(odd_.constData(), "wb");
        QVERIFY(file);
        QCOMPARE(std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file), std::size_t(bytes.size()));
        // stdio buffers what is written, so a full disk may show only when the file is closed.
        QCOMPARE(std::fclose(file), 0);
        // The name ends in ico but the content is plain text, so the file can be chosen while no
        // picture appears.
        QVERIFY(PreviewIcons::write(at(QStringLiteral("iconos/roto.ico")), "no es un icono"));
        QVERIFY(PreviewIcons::write(at(QStringLiteral("iconos/notas.txt")), "notas"));
        QVERIFY(QFile::link(at(QStringLiteral("iconos/b.ico")), at(QStringLiteral("enlace.ico"))));
        QVERIFY(QFile::setPermissions(at(QStringLiteral("iconos/cerrado.ico")), {}));
        QVERIFY(QFile::setPermissions(at(QStringLiteral("cerrada")), {}));
    }

    void cleanupTestCase()
    {
        std::remove(odd_.constData());
        // Without these permissions an ordinary user could not empty the folder, and root_ would
        // leave it behind.
        QFile::setPermissions(at(QStringLiteral("cerrada")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir::setCurrent(previous_);
    }

    void startsWithWhatTheCommandLineNames_data()
    {
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<bool>("held");      // held to file permissions, root too
        QTest::addColumn<QString>("folder"); // where the lists start, in the test folder
        QTest::addColumn<QString>("chosen"); // the file chosen there; empty for none
        QTest::addColumn<bool>("shown");     // the chosen file's picture shown
        QTest::addColumn<bool>("refused");   // "El Archivo no es un ìcono." shown once

        const QString none;
        const QString top = QStringLiteral(".");
        const QString icons = QStringLiteral("iconos");
        // clang-format off
        QTest::newRow("no argument") << Arguments{} << false << top << none << false << false;
        QTest::newRow("a file in a folder below") << Arguments{"iconos/b.ico"} << false << icons << QStringLiteral("b.ico") << true << false;
        QTest::newRow("a file by its full path") << Arguments{"@/iconos/a.ico"} << false << icons << QStringLiteral("a.ico") << true << false;
        QTest::newRow("a file where the program starts") << Arguments{"a.ico"} << false << top << QStringLiteral("a.ico") << true << false;
        QTest::newRow("a name with a blank") << Arguments{"iconos/c d.ico"} << false << icons << QStringLiteral("c d.ico") << true << false;
        // The escape ends at the dot, which is no hexadecimal digit, so the name is the byte 0xff
        // followed by .ico. The expected text comes from the codec, as the list holds the name as
        // a QString.
        QTest::newRow("a name that is no UTF-8") << Arguments{"iconos/\xff.ico"} << false << icons << files::FileNameCodec::decode("\xff.ico") << true << false;
        // The link's target lies in iconos, yet the lists start beside the link and show
        // enlace.ico, not b.ico: the link is not followed to find the folder or the name.
        QTest::newRow("a link to a file, as it is named") << Arguments{"enlace.ico"} << false << top << QStringLiteral("enlace.ico") << true << false;
        QTest::newRow("a name beginning with a dash, after --") << Arguments{"--", "-guion.ico"} << false << top << QStringLiteral("-guion.ico") << true << false;
        QTest::newRow("the first of several files") << Arguments{"iconos/a.ico", "iconos/b.ico"} << false << icons << QStringLiteral("a.ico") << true << false;
        QTest::newRow("a file that holds no picture") << Arguments{"iconos/roto.ico"} << false << icons << QStringLiteral("roto.ico") << false << false;
        // Held, because root could read the file whatever its permissions. The file is still
        // chosen and named in the title; only its picture is lacking.
        QTest::newRow("a file nobody may read") << Arguments{"iconos/cerrado.ico"} << true << icons << QStringLiteral("cerrado.ico") << false << false;
        QTest::newRow("a folder") << Arguments{"iconos"} << false << icons << none << false << false;
        QTest::newRow("a folder ending in a separator") << Arguments{"iconos/"} << false << icons << none << false << false;
        QTest::newRow("a folder by its full path") << Arguments{"@/iconos"} << false << icons << none << false << false;
        QTest::newRow("a missing file") << Arguments{"iconos/falta.ico"} << false << icons << none << false << false;
        QTest::newRow("a hidden file") << Arguments{"iconos/.oculto.ico"} << false << icons << none << false << false;
        QTest::newRow("a pattern is a name, not a pattern") << Arguments{"iconos/*.ico"} << false << icons << none << false << false;
        QTest::newRow("a name that does not end in ico") << Arguments{"iconos/notas.txt"} << false << icons << none << false << true;
        // In a folder that opens, the ending of the name decides, not whether the file exists:
        // notas.txt is there, falta.png is not, and both are refused.
        QTest::newRow("a missing name that does not end in ico") << Arguments{"iconos/falta.png"} << false << icons << none << false << true;
        QTest::newRow("a file in a missing folder") << Arguments{"falta/a.ico"} << false << top << none << false << false;
        // The folder's failure comes before the name's ending, so there is no message here, unlike
        // for iconos/falta.png.
        QTest::newRow("a name that does not end in ico in a missing folder") << Arguments{"falta/notas.txt"} << false << top << none << false << false;
        QTest::newRow("a missing folder") << Arguments{"falta/"} << false << top << none << false << false;
        // The last separator makes a.ico the folder to open, which a file cannot be, so the start
        // is as without an argument.
        QTest::newRow("a file named as a folder") << Arguments{"iconos/a.ico/"} << false << top << none << false << false;
        QTest::newRow("a folder nobody may read") << Arguments{"cerrada"} << true << top << none << false << false;
        QTest::newRow("a file in a folder nobody may read") << Arguments{"cerrada/z.ico"} << true << top << none << false << false;
        QTest::newRow("an option") << Arguments{"-reverse"} << false << top << none << false << false;
        // The icon after the option is not looked for, though it exists and could be chosen.
        QTest::newRow("an option before a file") << Arguments{"-style", "iconos/a.ico"} << false << top << none << false << false;
        QTest::newRow("a name beginning with a dash, without --") << Arguments{"-guion.ico"} << false << top << none << false << false;
        QTest::newRow("-- alone") << Arguments{"--"} << false << top << none << false << false;
        QTest::newRow("an empty argument") << Arguments{""} << false << top << none << false << false;
        // clang-format on
    }

    void startsWithWhatTheCommandLineNames()
    {
        QFETCH(Arguments, arguments);
        QFETCH(bool, held);
        QFETCH(QString, folder);
        QFETCH(QString, chosen);
        QFETCH(bool, shown);
        QFETCH(bool, refused);

        // The case before may have left the process in iconos, and relative arguments are read
        // from the current folder.
        QVERIFY(QDir::setCurrent(root_.path()));
        const QString root = files::FolderReader::currentFolder();
        const QString start = folder == QLatin1String(".") ? root : root + QLatin1Char('/') + folder;
        std::vector<QByteArray> words{"orvanto"};
        // The mark is cut off and the root put in its place: "@/iconos/a.ico" becomes the root
        // followed by "/iconos/a.ico". Other words pass as they are.
        for (QByteArray word : arguments)
            words.push_back(word.startsWith(kRootMark) ? QFile::encodeName(root) + word.mid(1) : word);
        // These pointers lead into words, which must not grow or change from here on. The closing
        // null is not counted, so the count given to StartPath is words.size().
        std::vector<const char *> argv;
        for (const QByteArray &word : words)
            argv.push_back(word.constData());
        argv.push_back(nullptr);

        // An optional outside the block keeps the restriction until the method returns, through
        // the start and the checks, not just to the end of the if.
        std::optional<HeldToPermissions> rights;
        if (held) {
            rights.emplace();
            QVERIFY(rights->active());
            // What the case is about: nobody, this process included, may read these.
            QVERIFY(!QFile(at(QStringLiteral("iconos/cerrado.ico"))).open(QIODevice::ReadOnly));
            // Closed again before the check, since a failing QVERIFY returns at once and would
            // leave the folder open.
            DIR *folder = ::opendir(QFile::encodeName(at(QStringLiteral("cerrada"))).constData());
            if (folder)
                ::closedir(folder);
            QVERIFY(!folder);
        }

        // Must come before the Application is made: it changes the current folder, and the lists
        // are expected to open there.
        const app::StartPath given(int(words.size()), argv.data());
        QCOMPARE(files::FolderReader::currentFolder(), start);

        testing_support::FakeServices fakes;
        app::Application app(fakes.take());
        app.start(given.fileName());
        auto &main = *app.runtime().forms().find<browser::Form1>();
        auto &test = app.runtime().forms().get<testwindow::Form2>();
        // Noted before the choice, to tell afterwards whether the chosen file's picture replaced
        // the window's icon.
        const pictures::PicturePtr startIcon = main.Icon();
        QCOMPARE(main.Dir1->Path(), start);
        QCOMPARE(main.File1->Path(), start);
        // Nothing is chosen before the event loop runs: the window is up first.
        QVERIFY(main.isVisible());
        QCOMPARE(main.File1->ListIndex(), -1);
        QCOMPARE(main.Caption(), kStartTitle);
        QVERIFY(fakes.messageBox->shown.empty());

        // Delivers the queued choice without running a full event loop. The checks above rely on
        // it not having happened yet.
        QCoreApplication::sendPostedEvents();
        const PreviewState state = PreviewState::of(main, test);
        QCOMPARE(main.File1->FileName(), chosen);
        if (chosen.isEmpty()) {
            QCOMPARE(main.File1->ListIndex(), -1);
            QCOMPARE(state.title, kStartTitle);
            QCOMPARE(state.count, QString());
            QVERIFY(main.Picture1->isVisible());
            QVERIFY(fakes.pictureLoader->loaded.isEmpty());
        } else {
            // As a click: the list has the focus, the five reads of that path, every target written.
            QCOMPARE(main.focusWidget(), main.File1);
            QCOMPARE(state.title, titleFor(chosen));
            QCOMPARE(state.count, countFor(main.File1->ListCount()));
            QVERIFY(!main.Picture1->isVisible());
            const QString path = start + QLatin1Char('/') + chosen;
            // Expected for roto.ico and cerrado.ico as well: a file that gives no picture is still
            // asked for five times.
            QCOMPARE(fakes.pictureLoader->loaded, QStringList(5, path));
        }
        QCOMPARE(bool(state.image1), shown);
        QCOMPARE(bool(state.testPicture), shown);
        QCOMPARE(state.icon != startIcon, shown);
        if (refused) {
            // A wrong size ends the test here, so front is not called on an empty list.
            QCOMPARE(fakes.messageBox->shown.size(), std::size_t(1));
            QCOMPARE(fakes.messageBox->shown.front().prompt, kRefusal);
            QCOMPARE(fakes.messageBox->shown.front().title, QStringLiteral("Orvanto"));
        } else {
            QVERIFY(fakes.messageBox->shown.empty());
        }
    }

    // A file far down a long list is chosen where the user sees it, as a click finds it.
    void aFileFarDownTheListIsShownChosen()
    {
        QTemporaryDir many;
        QVERIFY(many.isValid());
        // Padding to two digits, as in icono07.ico, makes the order by name the order by number,
        // so icono59.ico comes last.
        for (int i = 0; i < 60; ++i)
            QVERIFY(icon(many.filePath(QStringLiteral("icono%1.ico").arg(i, 2, 10, QLatin1Char('0'))), Qt::red));
        QVERIFY(QDir::setCurrent(root_.path()));
        const QByteArray last = QFile::encodeName(many.filePath(QStringLiteral("icono59.ico")));
        const char *argv[] = {"orvanto", last.constData(), nullptr};
        const app::StartPath given(2, argv);
        testing_support::FakeServices fakes;
        app::Application app(fakes.take());
        app.start(given.fileName());
        auto &main = *app.runtime().forms().find<browser::Form1>();
        // Until the window is exposed its layout may not be final, and the positions compared
        // below would mean little.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(main.File1->FileName(), QStringLiteral("icono59.ico"));
        const QRect entry = main.File1->visualRect(main.File1->currentIndex());
        // The rectangle is asked for anew at each try, because scrolling moves it; entry is only
        // the first look, kept for the message.
        QTRY_VERIFY2(main.File1->viewport()->rect().contains(main.File1->visualRect(main.File1->currentIndex())),
                     qPrintable(QStringLiteral("the entry at %1,%2 is out of sight").arg(entry.x()).arg(entry.y())));
        // Shows that the list really scrolled, and was not simply tall enough for sixty entries.
        QVERIFY(main.File1->verticalScrollBar()->value() > 0);
    }
};

QTEST_MAIN(StartPathTest)
#include "StartPathTest.moc"
