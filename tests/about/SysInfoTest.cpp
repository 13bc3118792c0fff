// SPDX-License-Identifier: MIT
// The system information launcher: one registry value read as text, and the tool
// found through two lookups and started, or reported as not available.
#include "FakeServices.h"
#include "about/frmAbout.h"
#include "app/StandardServices.h"
#include "core/Runtime.h"
#include "services/QtProgramStarter.h"

#include <QtTest>

using services::RegistryRoot::LocalMachine;
using services::RegistryType::Binary;
using services::RegistryType::DWord;
using services::RegistryType::ExpandString;
using services::RegistryType::String;
using testing_support::FakeServices;

namespace {

// The name given here is also what startSysInfo() expects as the title of the message box.
const core::AppInfo kApp{QStringLiteral("Orvanto"), 1, 0, 8};
// The first lookup reads the value PATH under this key, the tool's full path. Only when that read
// fails is the value MSINFO under kFolderKey asked for, and that one names a folder.
const std::string kPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
const QString kNotAvailable = QStringLiteral("La informaci\u00f3n del sistema no est\u00e1 disponible en este momento");

// The dialog loaded (not shown) over fakes; the registry is empty until filled.
struct Dialog {
    // The order of these members matters, as they are initialised in the order declared: the
    // runtime is built from what fakes.take() hands over, and the dialog comes from the runtime's
    // forms. The fakes can still be reached through `fakes` afterwards, so a test can fill them
    // and read back what they recorded.
    FakeServices fakes;
    core::Runtime runtime{kApp, fakes.take()};
    about::frmAbout &about = runtime.forms().get<about::frmAbout>();
    services::MemoryRegistry &registry = *fakes.registry;

    // The path is compared letter by letter, so `key` must be spelt as the dialog spells it. A
    // request counts even when the key does not exist: the row "no path, no folder" relies on
    // that.
    bool asked(const std::string &key) const
    {
        const auto &requests = registry.openRequests();
        return std::any_of(requests.begin(), requests.end(), [&](const auto &r) { return r.path == key; });
    }
    // An empty list of requests passes too, so this tells nothing about whether a key was asked
    // for at all.
    bool onlyReadAccessAsked() const
    {
        const auto &requests = registry.openRequests();
        return std::all_of(requests.begin(), requests.end(),
                           [](const auto &r) { return r.access == services::RegistryAccess::Read; });
    }
};

// Copies by length, not up to the first NUL, so the NULs that the rows put inside or at the end of
// their data reach the registry.
std::string bytes(const QByteArray &data)
{
    return data.toStdString();
}

// Builds the four bytes by shifting, whatever the byte order of the machine running the test:
// 0x00000105 becomes 05 01 00 00.
QByteArray dword(std::uint32_t value)
{
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char((value >> (8 * i)) & 0xFF); // as the registry keeps it: lowest byte first
    return data;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row. Reading one value is tested by itself
// first; the launcher tests after it build on those results, such as a read that succeeds without
// giving any text.
class SysInfoTest : public QObject {
    Q_OBJECT

private slots:
    void getKeyValue_data()
    {
        QTest::addColumn<bool>("keyExists");
        // The registry type travels as a plain int, because QFETCH must name exactly the type the
        // column was declared with. The test turns it back into the registry's unsigned number
        // when it stores the value.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("data"); // null: no such value
        QTest::addColumn<bool>("expectedResult");
        QTest::addColumn<QString>("expected");
        const QByteArray x1023(1023, 'x');
        const QByteArray x1024(1024, 'x');
        // Every row starts with KeyVal holding "before".
        QTest::newRow("text with its NUL")
            << true << int(String) << QByteArray("C:\\Tools\\tool.exe", 18) << true << "C:\\Tools\\tool.exe";
        // Only one closing NUL is taken off: of the five bytes a, b, c, NUL, NUL, four characters
        // remain.
        QTest::newRow("text with two NULs keeps one")
            << true << int(String) << QByteArray("abc\0\0", 5) << true << QStringLiteral("abc") + QChar(0);
        QTest::newRow("text without a NUL is whole") << true << int(String) << QByteArray("abc") << true << "abc";
        QTest::newRow("only a NUL") << true << int(String) << QByteArray(1, '\0') << true << "";
        // QByteArray("") is empty but not null, so the value is stored with zero bytes and the
        // read succeeds. A null QByteArray() stores nothing, as in "missing value" below.
        QTest::newRow("no data at all") << true << int(String) << QByteArray("") << true << "";
        // This row and the next two mark the size limit, which counts stored bytes and not
        // characters: 1023 letters and a NUL just fit, 1024 letters without a NUL fit as well, and
        // one byte more makes the read fail and empties KeyVal.
        QTest::newRow("1024 bytes with the NUL")
            << true << int(String) << (x1023 + '\0') << true << QString::fromLatin1(x1023);
        QTest::newRow("1024 bytes without a NUL") << true << int(String) << x1024 << true << QString::fromLatin1(x1024);
        QTest::newRow("1025 bytes cannot be read") << true << int(String) << (x1024 + '\0') << false << "";
        // The bytes are read as UTF-8: c3 b3 is one letter, so the 13 bytes, closing NUL included,
        // give 11 characters.
        QTest::newRow("text beyond ASCII") << true << int(String) << QByteArray("Informaci\xc3\xb3n", 13) << true
                                           << QStringLiteral("Informaci\u00f3n");
        // A number comes back as "&h" and hexadecimal digits, highest byte first. The top byte is
        // written only when it is not zero: 0x00000105 gives six digits, "&h000105", while
        // 0x01000000 in the next row gives eight.
        QTest::newRow("number 0x00000105") << true << int(DWord) << dword(0x00000105) << true << "&h000105";
        QTest::newRow("number 0x01000000") << true << int(DWord) << dword(0x01000000) << true << "&h01000000";
        QTest::newRow("number 0xFFFFFFFE") << true << int(DWord) << dword(0xFFFFFFFE) << true << "&hFFFFFFFE";
        QTest::newRow("number 0") << true << int(DWord) << dword(0) << true << "&h000000";
        // A type that is neither text nor number still counts as a successful read, but the
        // caller's string is left alone. A caller must therefore not take true to mean that KeyVal
        // was filled; startSysInfo() has a row for this case.
        QTest::newRow("binary leaves KeyVal") << true << int(Binary) << QByteArray("\x01\x02", 2) << true << "before";
        QTest::newRow("expandable text leaves KeyVal")
            << true << int(ExpandString) << QByteArray("%windir%", 9) << true << "before";
        // A failed read empties KeyVal instead of leaving "before" in it, unlike the types that
        // are not converted.
        QTest::newRow("missing value") << true << int(String) << QByteArray() << false << "";
        QTest::newRow("missing key") << false << int(String) << QByteArray() << false << "";
    }

    void getKeyValue()
    {
        QFETCH(bool, keyExists);
        QFETCH(int, type);
        QFETCH(QByteArray, data);
        QFETCH(bool, expectedResult);
        QFETCH(QString, expected);
        Dialog d;
        if (keyExists)
            d.registry.createKey(LocalMachine, "SOFTWARE\\Test");
        if (!data.isNull())
            d.registry.setValue(LocalMachine, "SOFTWARE\\Test", "Value", std::uint32_t(type), bytes(data));
        d.registry.setValue(LocalMachine, "SOFTWARE\\Test", "Other", String, "other"); // never read

        // The starting text makes an untouched KeyVal differ from one that was emptied.
        QString KeyVal = QStringLiteral("before");
        // Key and value are asked for in another case than they were stored in, so each row that
        // finds its value also shows that case does not matter in either name.
        const bool result =
            d.about.GetKeyValue(LocalMachine, QStringLiteral("software\\test"), QStringLiteral("VALUE"), KeyVal);
        QCOMPARE(result, expectedResult);
        QCOMPARE(KeyVal, expected);
        QCOMPARE(d.registry.openKeyCount(), std::size_t(0)); // closed on every path
        QVERIFY(d.onlyReadAccessAsked());
    }

    void theKeysAreOnlyOpenedForReading()
    {
        // A standard user may read the machine's keys but is refused any right to change
        // them: asking for those rights would make the lookup fail with the value there.
        Dialog d;
        // The NUL is added to a std::string because it has to be part of the stored data, as in a
        // usual registry text; the lookup below must drop it again.
        d.registry.setValue(LocalMachine, kPathKey, "PATH", String, std::string("C:\\msinfo32.exe") + '\0');
        services::Registry::Key key = 0;
        // Shows first that the fake really refuses more than reading. Without this, the successful
        // lookup below would prove nothing about the rights the dialog asks for.
        QCOMPARE(d.registry.openKey(services::Registry::root(LocalMachine), kPathKey, 0x2003F, key),
                 services::RegistryResult::AccessDenied);
        QString KeyVal;
        QVERIFY(d.about.GetKeyValue(LocalMachine, QString::fromStdString(kPathKey), QStringLiteral("PATH"), KeyVal));
        QCOMPARE(KeyVal, QStringLiteral("C:\\msinfo32.exe"));
        d.about.StartSysInfo();
        QCOMPARE(d.fakes.programStarter->started, QStringList{"C:\\msinfo32.exe"});
        QVERIFY(d.fakes.messageBox->shown.empty());
    }

    void startSysInfo_data()
    {
        QTest::addColumn<QByteArray>("path"); // the first lookup's value; null: missing
        QTest::addColumn<int>("pathType");
        QTest::addColumn<QByteArray>("folder"); // the second lookup's value; null: missing
        QTest::addColumn<int>("folderType");
        QTest::addColumn<QStringList>("files"); // files that exist
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<bool>("searchFails");
        QTest::addColumn<QStringList>("expectedSearch");
        QTest::addColumn<QString>("expectedStart"); // empty: nothing started, the message shown
        QTest::addColumn<bool>("secondLookup");

        // The explicit length, 42 characters and the closing NUL, keeps that NUL in the data; the
        // first row chops it off again for the path it expects to be started.
        const QByteArray tool("C:\\Program Files\\Common Files\\msinfo32.exe", 43);
        const QByteArray folder("C:\\Tools\0", 9);
        const QString inFolder = QStringLiteral("C:\\Tools\\MSINFO32.EXE");
        // No file is listed as existing and no search is expected: a path that was read is started
        // without looking for it first.
        QTest::newRow("the path is read and started as it is, blanks and all")
            << tool << int(String) << folder << int(String) << QStringList{} << false << false << QStringList{}
            << QString::fromLatin1(tool.chopped(1)) << false;
        QTest::newRow("no path: the folder holds the tool")
            << QByteArray() << int(String) << folder << int(String) << QStringList{inFolder} << false << false
            << QStringList{inFolder} << inFolder << true;
        QTest::newRow("no path: the folder lacks the tool")
            << QByteArray() << int(String) << folder << int(String) << QStringList{} << false << false
            << QStringList{inFolder} << QString() << true;
        // Without a folder there is nothing to search for, so the message comes without any file
        // search.
        QTest::newRow("no path, no folder") << QByteArray() << int(String) << QByteArray() << int(String)
                                            << QStringList{} << false << false << QStringList{} << QString() << true;
        // The tool does exist in the folder here, to show that a failed start leads straight to
        // the message and not to the second lookup.
        QTest::newRow("the path's program cannot start: no second lookup")
            << tool << int(String) << folder << int(String) << QStringList{inFolder} << true << false << QStringList{}
            << QString() << false;
        QTest::newRow("the search for the tool fails")
            << QByteArray() << int(String) << folder << int(String) << QStringList{inFolder} << false << true
            << QStringList{inFolder} << QString() << true;
        // The read of a binary value succeeds but gives no text. The launcher therefore does not
        // go on to the second lookup, has nothing to start and shows the message, although the
        // folder holds the tool.
        QTest::newRow("a path of another type starts nothing")
            << QByteArray("\x01\x02", 2) << int(Binary) << folder << int(String) << QStringList{inFolder} << false
            << false << QStringList{} << QString() << false;
        // 1025 bytes are one over the limit, so the first read fails and the folder is tried, just
        // as if PATH were missing.
        QTest::newRow("a path too long to read counts as missing")
            << (QByteArray(1024, 'x') + '\0') << int(String) << folder << int(String) << QStringList{inFolder} << false
            << false << QStringList{inFolder} << inFolder << true;
        // The number 0x105 is read as the text "&h000105" and used as a folder name like any
        // other. The search for the tool there finds nothing, which leads to the message.
        QTest::newRow("a folder given as a number names no folder")
            << QByteArray() << int(String) << dword(0x105) << int(DWord) << QStringList{inFolder} << false << false
            << QStringList{"&h000105\\MSINFO32.EXE"} << QString() << true;
    }

    void startSysInfo()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, pathType);
        QFETCH(QByteArray, folder);
        QFETCH(int, folderType);
        QFETCH(QStringList, files);
        QFETCH(bool, startFails);
        QFETCH(bool, searchFails);
        QFETCH(QStringList, expectedSearch);
        QFETCH(QString, expectedStart);
        QFETCH(bool, secondLookup);
        Dialog d;
        // A null array leaves the value out of the registry altogether, which is not the same as
        // storing an empty one.
        if (!path.isNull())
            d.registry.setValue(LocalMachine, kPathKey, "PATH", std::uint32_t(pathType), bytes(path));
        if (!folder.isNull())
            d.registry.setValue(LocalMachine, kFolderKey, "MSINFO", std::uint32_t(folderType), bytes(folder));
        d.fakes.fileSearch->existing = files;
        d.fakes.programStarter->fail = startFails;
        d.fakes.fileSearch->fail = searchFails;

        d.about.StartSysInfo();

        QCOMPARE(d.fakes.fileSearch->asked, expectedSearch);
        QCOMPARE(d.asked(kFolderKey), secondLookup);
        QCOMPARE(d.registry.openKeyCount(), std::size_t(0));
        // An empty expectedStart stands for the message: a run ends either in one started program
        // and no message, or in one message and no started program.
        if (expectedStart.isEmpty()) {
            QVERIFY(d.fakes.programStarter->started.isEmpty());
            QCOMPARE(d.fakes.messageBox->shown.size(), std::size_t(1));
            QCOMPARE(d.fakes.messageBox->shown[0].prompt, kNotAvailable);
            QCOMPARE(d.fakes.messageBox->shown[0].title, QStringLiteral("Orvanto"));
        } else {
            QCOMPARE(d.fakes.programStarter->started, QStringList{expectedStart});
            QCOMPARE(d.fakes.programStarter->windowStyles, std::vector<int>{1});
            QVERIFY(d.fakes.messageBox->shown.empty());
        }
        QVERIFY(!d.runtime.isEnding());
    }

    void aPathWithBlanksStartsTheProgramItNamesOnly()
    {
        // A decoy named by the path's first words must not be what runs.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Shared Tools")));
        // Writes a small shell script that leaves a marker file when it runs, so the test can tell
        // afterwards which program was started. The marker's path is quoted in the script because
        // the temporary folder's path may contain blanks.
        const auto script = [&](const QString &name, const QString &marker) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("#!/bin/sh\necho ran > '%1'\n").arg(dir.filePath(marker)).toUtf8());
            // The file has to be closed before it is run: closing writes out what is buffered, and
            // Linux refuses to execute a file that is still open for writing.
            file.close();
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        };
        // If the path were split at its blank, ".../Shared Tools/msinfo" would start ".../Shared"
        // with "Tools/msinfo" as its argument. This script sits at exactly that place.
        script(QStringLiteral("Shared"), QStringLiteral("decoy-ran"));
        script(QStringLiteral("Shared Tools/msinfo"), QStringLiteral("tool-ran"));

        FakeServices fakes;
        services::Services services = fakes.take();
        // The real starter replaces the fake one, since how a path with blanks is handed to the
        // system is what is tested here. The swap has to come before the services are moved into
        // the runtime.
        services.programStarter = std::make_unique<services::QtProgramStarter>();
        core::Runtime runtime(kApp, std::move(services));
        fakes.registry->setValue(LocalMachine, kPathKey, "PATH", String,
                                 dir.filePath(QStringLiteral("Shared Tools/msinfo")).toStdString());
        runtime.forms().get<about::frmAbout>().StartSysInfo();
        QVERIFY(fakes.messageBox->shown.empty());
        // The tool runs as a process of its own, so its marker may appear some time after
        // StartSysInfo() returns; hence the repeated check. The decoy is looked for after that,
        // once the start has had its effect.
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("tool-ran"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("decoy-ran"))));
    }

    void outsideWindowsTheToolIsNotAvailable()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has the system registry");
#endif
        FakeServices fakes;
        services::Services services = fakes.take();
        // Only the registry is the platform's own. The starter and the message box stay fakes, so
        // the test can see that nothing was started and that the message was shown once.
        services.registry = app::StandardServices::make().registry;
        core::Runtime runtime(kApp, std::move(services));
        runtime.forms().get<about::frmAbout>().StartSysInfo();
        QVERIFY(fakes.programStarter->started.isEmpty());
        QCOMPARE(fakes.messageBox->shown.size(), std::size_t(1));
        QCOMPARE(fakes.messageBox->shown[0].prompt, kNotAvailable);
    }
};

// Supplies main() with the application object, which has to exist before any widget, and so before
// the dialog, is built.
QTEST_MAIN(SysInfoTest)
#include "SysInfoTest.moc"
