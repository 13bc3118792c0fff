// SPDX-License-Identifier: MIT
// Shell starts the one program a path names; Dir finds ordinary files only.
#include "base/RuntimeError.h"
#include "files/QtFileSearch.h"
#include "services/QtProgramStarter.h"

#include <QtTest>

using namespace base;
using namespace files;
using namespace services;

namespace {
// The script leaves its mark by creating the file `marker`, so a test can tell that it ran. The
// single quotes keep a marker path with blanks whole; a path holding a quote would break the
// script.
void writeScript(const QString &path, const QString &marker)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8());
    // Closed before anyone starts it: the text must be on disk, and Linux refuses to run a file
    // still open for writing.
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

class ShellDirTest : public QObject {
    Q_OBJECT

private slots:
    // Split at its blank, "<dir>/Shared Tools/tool" would name "<dir>/Shared", which exists and is
    // executable, so a wrong split shows up as the decoy's marker.
    void shellStartsThePathWholeNeverSplitAtBlanks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A decoy named by the path's first word must not be the one that runs.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Shared Tools")));
        writeScript(dir.filePath(QStringLiteral("Shared")), dir.filePath(QStringLiteral("decoy-ran")));
        writeScript(dir.filePath(QStringLiteral("Shared Tools/tool")), dir.filePath(QStringLiteral("tool-ran")));

        QtProgramStarter starter;
        QVERIFY(starter.start(dir.filePath(QStringLiteral("Shared Tools/tool")), 1) > 0);
        // The script runs in its own process, so its marker may appear after start() returns. The
        // decoy is looked for only after this wait.
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("tool-ran"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("decoy-ran"))));
    }

    void shellFailsWithARuntimeErrorWhenNothingStarts()
    {
        QtProgramStarter starter;
        // An empty path, a missing file and a file that is not a program must all end in the same
        // error number.
        for (const QString &path : {QString(), QStringLiteral("/nonexistent/tool"), QStringLiteral("/etc/hostname")}) {
            try {
                starter.start(path, 1);
                QFAIL(qPrintable(QStringLiteral("started: ") + path));
            } catch (const RuntimeError &e) {
                QCOMPARE(e.number(), ErrorNumber::FileNotFound);
            }
        }
    }

    // An empty `expected` means that nothing was found.
    void dirFindsOrdinaryVisibleFilesOnly_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a file") << "tool.exe"
                                << "tool.exe";
        QTest::newRow("a missing file") << "missing.exe"
                                        << "";
        QTest::newRow("a folder") << "folder"
                                  << "";
        QTest::newRow("a hidden file") << ".hidden"
                                       << "";
        QTest::newRow("a pattern") << "*.exe"
                                   << "tool.exe";
        QTest::newRow("a pattern matching nothing") << "*.dll"
                                                    << "";
        QTest::newRow("inside a missing folder") << "nowhere/tool.exe"
                                                 << "";
    }

    // Each row gets a fresh folder holding one visible file, one hidden file and one subfolder.
    void dirFindsOrdinaryVisibleFilesOnly()
    {
        QFETCH(QString, asked);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("tool.exe")));
        touch(dir.filePath(QStringLiteral(".hidden")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QtFileSearch search;
        QCOMPARE(search.Dir(dir.filePath(asked)), expected);
    }
};

QTEST_MAIN(ShellDirTest)
#include "ShellDirTest.moc"
