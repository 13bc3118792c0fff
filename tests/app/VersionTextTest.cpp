// SPDX-License-Identifier: MIT
// The version as the windows write it, from the application's three numbers: the main
// window's title as it opens and once a file is chosen, the About dialog's version line.
#include "FakeServices.h"
#include "about/frmAbout.h"
#include "browser/Form1.h"
#include "controls/FileListBox.h"
#include "controls/Label.h"
#include "core/Runtime.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using testing_support::FakeServices;

// Each case builds a Runtime with its own three numbers and fake services, without the
// Application, and reads the texts its windows produce. The main window is read twice, since
// choosing a file changes the form of its title, and the About dialog is then fetched from the
// same Runtime.
class VersionTextTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowsWriteTheApplicationsNumbers_data()
    {
        // The columns are int so that plain literals fit them; the test narrows them to the 16
        // bits AppInfo takes.
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("version");
        QTest::newRow("this release") << 1 << 0 << 8 << QStringLiteral("1.0.8");
        QTest::newRow("several digits") << 12 << 10 << 305 << QStringLiteral("12.10.305");
        QTest::newRow("all zero") << 0 << 0 << 0 << QStringLiteral("0.0.0");
        // 32767 is the highest value of std::int16_t; a larger number would not survive the cast.
        QTest::newRow("the largest") << 32767 << 32767 << 32767 << QStringLiteral("32767.32767.32767");
    }

    void theWindowsWriteTheApplicationsNumbers()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, version);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile chosen(dir.filePath(QStringLiteral("libro.ico"))); // unreadable: the title is written all the same
        // Opening for writing creates the file, and it stays empty.
        QVERIFY(chosen.open(QIODevice::WriteOnly));
        chosen.close();

        FakeServices fakes;
        core::Runtime runtime(core::AppInfo{.Title = QStringLiteral("Orvanto"),
                                            .Major = std::int16_t(major),
                                            .Minor = std::int16_t(minor),
                                            .Revision = std::int16_t(revision)},
                              fakes.take());
        browser::Form1 &main = runtime.forms().get<browser::Form1>();
        QCOMPARE(main.windowTitle(), QStringLiteral("Orvanto   Versi\u00f3n ") + version);
        main.File1->setPath(dir.path());
        // libro.ico is the only file in the folder, so it is entry 0.
        main.File1->setListIndex(0);
        QCOMPARE(main.windowTitle(),
                 QStringLiteral("Orvanto - Versi\u00f3n ") + version + QStringLiteral(" libro.ico"));
        QCOMPARE(runtime.forms().get<about::frmAbout>().lblVersion->text(), QStringLiteral("Versi\u00f3n ") + version);
    }
};

QTEST_MAIN(VersionTextTest)
#include "VersionTextTest.moc"
