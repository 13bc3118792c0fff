// SPDX-License-Identifier: MIT
// A long session: 10,000 selections by keyboard through a folder of good and broken icons,
// the test window open and its colour changed now and then. The memory stays flat and no
// picture leaves a file open.
#include "PreviewIcons.h"
#include "ProgramSession.h"
#include "browser/Form1.h"
#include "controls/FileListBox.h"
#include "controls/PictureBox.h"
#include "testwindow/Form2.h"

#include <QtTest>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANTO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTO_ASAN 1
#endif
#endif

using namespace base;
using namespace controls;

namespace {

constexpr int kSelections = 10'000;
constexpr int kSettled = 1'000; // selections after which the caches have filled
constexpr int kColourEvery = 250;

// Resident memory in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

// What each open descriptor refers to. The event dispatchers' wake-up descriptors are left
// out: each of the toolkit's pooled worker threads (it shares the work on large images out
// among them) has one, and they come and go with the work, each ending after 30 s idle. A
// session slow enough (sanitizers, a loaded machine) saw some end before its last count.
QStringList openDescriptors()
{
    QStringList targets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (!target.endsWith(QLatin1String("anon_inode:[eventfd]")))
            targets << target;
    }
    targets.removeAll(QString()); // the listing's own descriptor, closed by now
    targets.sort();
    return targets;
}

void write(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(PreviewIcons::write(path, bytes), qPrintable(path));
}

} // namespace

class LongSessionTest : public QObject {
    Q_OBJECT

private slots:
    void tenThousandSelections()
    {
        ProgramSession s;
        const QByteArray six = PreviewIcons::ico(PreviewIcons::sixImages());
        const QByteArray small = PreviewIcons::ico({{16, Qt::red}, {32, Qt::blue}});
        const QByteArray png = PreviewIcons::ico({{48, Qt::green, true}});
        const std::vector<std::pair<const char *, QByteArray>> files = {
            {"01 seis.ico", six},
            {"02 roto.ico", "roto"},
            {"03 pequeño.ico", small},
            {"04 vacío.ico", {}},
            {"05 png.ico", png},
            {"06 cortado.ico", six.left(six.size() / 2)},
            {"07 seis otra vez.ico", six},
            {"08 sin directorio.ico", small.left(6)},
            {"09 pequeño otra vez.ico", small},
            {"10 una imagen png.ico", png.mid(22)}, // a PNG file under the icon's name
        };
        for (const auto &[name, bytes] : files)
            write(s.path(QString::fromUtf8(name)), bytes);
        browser::Form1 &main = s.start();
        testwindow::Form2 &test = s.testWindow();
        test.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&test));
        main.activateWindow();
        main.File1->setFocus();
        // Counted, not recorded: the fakes' own records would grow with the session.
        int selections = 0;
        connect(main.File1, &FileListBox::Click, this, [&] { ++selections; });
        qsizetype reads = 0;
        // Counted once the toolkit has opened what it opens lazily (fonts, the event
        // dispatcher's helpers); a picture that kept its file would add thousands after.
        QStringList descriptors;

        qint64 settled = 0;
        int colours = 0;
        for (int step = 1; step <= kSelections; ++step) {
            const bool last = main.File1->ListIndex() == main.File1->ListCount() - 1;
            QTest::keyClick(main.File1, last ? Qt::Key_Home : Qt::Key_Down);
            if (step % kColourEvery == 0) {
                // A click on the window's surface: every other time a colour is confirmed.
                s.fakes.colorChooser->answers.push_back(
                    ++colours % 2 ? std::optional<ColorValue>(ColorValue(0x010203 * (colours % 80))) : std::nullopt);
                QTest::mouseClick(&test, Qt::LeftButton, {}, QPoint(4, 4));
            }
            QCoreApplication::processEvents(); // the previews and the test window repaint
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            reads += s.fakes.pictureLoader->loaded.size();
            s.fakes.pictureLoader->loaded.clear();
            if (step == kSettled) {
                settled = residentBytes();
                descriptors = openDescriptors();
            }
        }
        const qint64 end = residentBytes();

        QCOMPARE(selections, kSelections);
        QCOMPARE(reads, qsizetype(5) * kSelections);
        QCOMPARE(s.fakes.colorChooser->offered.size(), std::size_t(kSelections / kColourEvery));
        QVERIFY(s.fakes.messageBox->shown.empty());
        QVERIFY(test.isVisible());
        // The last click was cancelled: both show the last colour confirmed, the 39th.
        QCOMPARE(test.BackColor(), ColorValue(0x010203 * 39));
        QCOMPARE(test.Picture1->BackColor(), ColorValue(0x010203 * 39));
        QCOMPARE(main.File1->FileName(), QString::fromUtf8(files[std::size_t((kSelections - 1) % files.size())].first));
        QCOMPARE(openDescriptors(), descriptors);
        QVERIFY(!descriptors.contains(s.path(QString::fromUtf8(files.front().first))));

        const double ratio = double(end) / double(settled);
        qInfo("resident after %d selections: %lld KiB; after %d: %lld KiB; ratio %.3f", kSettled, settled / 1024,
              kSelections, end / 1024, ratio);
#ifdef ORVANTO_ASAN
        QSKIP("AddressSanitizer's quarantine grows by design: the resident size is not compared");
#endif
        QVERIFY2(settled > 0 && end > 0, "resident size unreadable");
        QVERIFY2(ratio <= 1.10, qPrintable(QString::number(ratio)));
    }
};

QTEST_MAIN(LongSessionTest)
#include "LongSessionTest.moc"
