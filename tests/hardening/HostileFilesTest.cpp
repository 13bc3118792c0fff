// SPDX-License-Identifier: MIT
// Whatever lies in a folder, chosen one after another by keyboard in the file list: broken,
// truncated and lying icon files, files that change or vanish after the listing, files the
// system will not let anyone read, and things that are not plain files at all. Each file is
// shown or silently not shown; no message, the title names it, the count is written, and
// nothing blocks.
#include "HeldToPermissions.h"
#include "HostileIcons.h"
#include "ListEntries.h"
#include "PreviewIcons.h"
#include "ProgramSession.h"
#include "browser/Form1.h"
#include "controls/DirListBox.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "testwindow/Form2.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace controls;
using testing_support::entries;
using testing_support::HostileIcons;

namespace {

enum class Outcome {
    Shown,          // the previews, the test window and the window icon take the file's picture
    ShownNotAsIcon, // a picture, but no icon: the window icon stays as it was
    NotShown,       // everything keeps what it had
};

QByteArray patched32(QByteArray bytes, qsizetype at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
    return bytes;
}

QByteArray patched16(QByteArray bytes, qsizetype at, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + at);
    return bytes;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG stream whose header claims another size, with a checksum that agrees, so that only
// the size gives it away.
QByteArray pngClaiming(QByteArray png, quint32 width, quint32 height)
{
    qToBigEndian<quint32>(width, png.data() + 16);
    qToBigEndian<quint32>(height, png.data() + 20);
    qToBigEndian<quint32>(crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

QByteArray saved(const QImage &image, const char *format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return out;
}

// The same icon with one directory entry more, pointing past the end of the file.
QByteArray withBrokenSecondEntry(const QByteArray &icon)
{
    QByteArray out = patched16(icon.left(6), 4, 2);
    const QByteArray entry = icon.mid(6, 16);
    out += patched32(entry, 12, 22 + 16);                             // the sound entry, moved by 16 bytes
    out += patched32(entry, 12, quint32(icon.size()) + 16 + 100'000); // the broken one, past the end
    out += icon.mid(22);
    return out;
}

// Many directory entries that all name one 256 px bitmap: a few hundred bytes of directory
// asking for gigabytes of pixels.
QByteArray oneBitmapNamedManyTimes(int times)
{
    const QByteArray single = PreviewIcons::ico({{256, Qt::magenta}});
    const QByteArray entry = single.mid(6, 16);
    QByteArray out = patched16(single.left(6), 4, quint16(times));
    const quint32 data = 6 + 16 * quint32(times);
    for (int i = 0; i < times; ++i)
        out += patched32(entry, 12, data);
    out += single.mid(22);
    return out;
}

struct Case {
    QString name;
    QByteArray bytes;
    Outcome outcome;
};

// Offsets in a one-image icon of 32 x 32 at 32 bpp: its directory entry at 6, the bitmap
// header at 22, the colour rows at 62 and the mask at 4158, 4286 bytes in all.
std::vector<Case> hostileFiles()
{
    const QByteArray icon = PreviewIcons::ico({{32, Qt::red}});
    const QByteArray pngIcon = PreviewIcons::ico({{48, Qt::green, true}});
    const QByteArray png = pngIcon.mid(22);
    QByteArray cursor = patched16(PreviewIcons::ico({{32, Qt::cyan}}), 2, 2);
    QByteArray hugePng = pngIcon.left(22) + pngClaiming(png, 65535, 65535);
    return {
        {"vacío", {}, Outcome::NotShown},
        {"texto", "Esto no es un ícono, aunque lo diga su nombre.\n", Outcome::NotShown},
        {"cabecera a medias", icon.left(3), Outcome::NotShown},
        {"sin directorio", icon.left(6), Outcome::NotShown},
        {"directorio a medias", icon.left(14), Outcome::NotShown},
        {"directorio sin datos", icon.left(22), Outcome::NotShown},
        {"cabecera del mapa a medias", icon.left(42), Outcome::NotShown},
        {"sin colores", icon.left(62), Outcome::NotShown},
        {"colores a medias", icon.left(62 + 2048), Outcome::NotShown},
        // A 32 bpp image with real alpha needs no mask.
        {"máscara a medias", icon.left(4158 + 64), Outcome::Shown},
        {"sin el último byte", icon.chopped(1), Outcome::Shown},
        {"ninguna entrada", patched16(icon, 4, 0), Outcome::NotShown},
        {"65535 entradas", patched16(icon, 4, 65535), Outcome::Shown},
        {"tamaño absurdo", patched32(icon, 14, 0xFFFFFFFFu), Outcome::Shown},
        {"desplazamiento absurdo", patched32(icon, 18, 0xFFFFFFFFu), Outcome::NotShown},
        {"desplazamiento al directorio", patched32(icon, 18, 6), Outcome::NotShown},
        {"desplazamiento y tamaño que desbordan", patched32(patched32(icon, 18, 0xFFFFFF00u), 14, 0x200),
         Outcome::NotShown},
        {"mapa de 65535 x 65535", patched32(patched32(icon, 26, 65535), 30, 2 * 65535), Outcome::NotShown},
        {"mapa de ancho negativo", patched32(icon, 26, quint32(-32)), Outcome::NotShown},
        {"PNG de 65535 x 65535", hugePng, Outcome::NotShown},
        {"PNG mayor de lo que dice el directorio",
         [&] {
             QByteArray lying = pngIcon;
             lying[6] = 16;
             lying[7] = 16;
             return lying;
         }(),
         Outcome::Shown},
        {"PNG que dice ocupar un mega", patched32(pngIcon, 14, 1'000'000), Outcome::Shown},
        {"PNG cortado", pngIcon.left(22 + 40), Outcome::NotShown},
        {"una entrada buena y una rota", withBrokenSecondEntry(icon), Outcome::Shown},
        {"mil veces el mismo mapa de 256", oneBitmapNamedManyTimes(1000), Outcome::Shown},
        {"un PNG con nombre de ícono", png, Outcome::ShownNotAsIcon},
        {"un BMP con nombre de ícono", saved(PreviewIcons::image({32, Qt::yellow}), "BMP"), Outcome::ShownNotAsIcon},
        {"un cursor con nombre de ícono", cursor, Outcome::ShownNotAsIcon},
        {"un GIF a medias", "GIF89a\x10\x00", Outcome::NotShown},
    };
}

QString numbered(int index, const QString &name)
{
    return QStringLiteral("%1 %2.ico").arg(index, 2, 10, QLatin1Char('0')).arg(name);
}

void write(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(PreviewIcons::write(path, bytes), qPrintable(path));
}

int openDescriptors()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

QStringList subfolders(const DirListBox &list)
{
    QStringList names;
    const QString open = list.Path() + QLatin1Char('/');
    for (const QString &path : entries(list)) {
        if (path.startsWith(open))
            names << path.sliced(open.size());
    }
    return names;
}

// One step of the walk: the next file by keyboard, and what the preview rules ask of it.
void expectStep(ProgramSession &s, browser::Form1 &main, const QString &name, Outcome outcome)
{
    const PreviewState before = s.preview();
    const qsizetype reads = s.fakes.pictureLoader->loaded.size();
    s.down();
    const PreviewState after = s.preview();
    const QByteArray what = name.toUtf8();
    QVERIFY2(main.File1->FileName() == name, what.constData());
    QVERIFY2(s.fakes.messageBox->shown.empty(), what.constData());
    QVERIFY2(!s.runtime().isEnding(), what.constData());
    QVERIFY2(after.title == titleFor(name), what.constData());
    QVERIFY2(after.count == countFor(main.File1->ListCount()), what.constData());
    QVERIFY2(s.fakes.pictureLoader->loaded.size() == reads + 5, what.constData()); // read five times, as always
    switch (outcome) {
    case Outcome::Shown:
    case Outcome::ShownNotAsIcon:
        QVERIFY2(after.image1 && after.image1 != before.image1, what.constData());
        QVERIFY2(after.image2 && after.image2 != before.image2, what.constData());
        QVERIFY2(after.image3 && after.image3 != before.image3, what.constData());
        QVERIFY2(after.testPicture && after.testPicture != before.testPicture, what.constData());
        QVERIFY2((after.icon != before.icon) == (outcome == Outcome::Shown), what.constData());
        break;
    case Outcome::NotShown:
        QVERIFY2(after.samePictures(before), what.constData());
        break;
    }
}

// Replaces whatever is at `path` by a FIFO.
void makeFifo(const QString &path)
{
    QFile::remove(path);
    QVERIFY2(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0, qPrintable(path));
}

void makeLink(const QString &target, const QString &path)
{
    QFile::remove(path);
    QVERIFY2(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0,
             qPrintable(path));
}

void makeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.resize(size));
}

// A write-only attribute of the kernel's: an ordinary file that nobody, root included, may open
// for reading. Empty when this system has none.
QString fileTheKernelWillNotOpen()
{
    QDir buses(QStringLiteral("/sys/bus"));
    for (const QString &bus : buses.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString candidate = buses.filePath(bus + QStringLiteral("/drivers_probe"));
        const QByteArray name = QFile::encodeName(candidate);
        struct stat info = {};
        if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return candidate;
        ::close(fd);
    }
    return {};
}

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT

private slots:
    void hostileFilesOneAfterAnother()
    {
        ProgramSession s;
        const std::vector<Case> cases = hostileFiles();
        write(s.path(numbered(0, QStringLiteral("bueno"))), PreviewIcons::ico({{16, Qt::blue}, {32, Qt::blue}}));
        for (std::size_t i = 0; i < cases.size(); ++i)
            write(s.path(numbered(int(i) + 1, cases[i].name)), cases[i].bytes);
        browser::Form1 &main = s.start();
        s.testWindow().Show(); // open all along, as a user judging the icons would have it
        main.activateWindow();
        QCOMPARE(main.File1->ListCount(), int(cases.size()) + 1);
        const int descriptors = openDescriptors();

        expectStep(s, main, numbered(0, QStringLiteral("bueno")), Outcome::Shown);
        for (std::size_t i = 0; i < cases.size(); ++i)
            expectStep(s, main, numbered(int(i) + 1, cases[i].name), cases[i].outcome);
        QCOMPARE(openDescriptors(), descriptors);
    }

    // The files the decoder's tests make to cost it most, at full size (up to 64 MB), chosen
    // one after another as the rest: shown or not as they can show anything, a plain PNG under
    // an icon's name never as the window icon.
    void theDecodersHostileFilesOneAfterAnother()
    {
        ProgramSession s;
        const std::vector<HostileIcons::File> &files = HostileIcons::all(HostileIcons::Size::Full);
        write(s.path(numbered(0, QStringLiteral("bueno"))), PreviewIcons::ico({{16, Qt::blue}, {32, Qt::blue}}));
        for (std::size_t i = 0; i < files.size(); ++i)
            write(s.path(numbered(int(i) + 1, QString::fromStdString(files[i].name))), files[i].bytes);
        browser::Form1 &main = s.start();
        QCOMPARE(main.File1->ListCount(), int(files.size()) + 1);
        expectStep(s, main, numbered(0, QStringLiteral("bueno")), Outcome::Shown);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const HostileIcons::File &f = files[i];
            const Outcome outcome = f.maxImages == 0 ? Outcome::NotShown
                                    : f.plain        ? Outcome::ShownNotAsIcon
                                                     : Outcome::Shown;
            expectStep(s, main, numbered(int(i) + 1, QString::fromStdString(f.name)), outcome);
        }
    }

    void filesThatChangeAfterTheListing()
    {
        ProgramSession s;
        QVERIFY(QDir(s.path({})).mkpath(QStringLiteral("aparte")));
        const QString elsewhere = s.path(QStringLiteral("aparte/tubo"));
        QVERIFY(::mkfifo(QFile::encodeName(elsewhere).constData(), 0644) == 0);
        const QByteArray good = PreviewIcons::ico({{32, Qt::darkGreen}});
        const QStringList names = {"a bueno.ico",       "b borrado.ico", "c tubo.ico",          "d carpeta.ico",
                                   "e dispositivo.ico", "f texto.ico",   "g arreglado.ico",     "h enorme.ico",
                                   "i vaciado.ico",     "j bucle.ico",   "k tubo enlazado.ico", "l cortado.ico"};
        for (const QString &name : names)
            write(s.path(name), name.startsWith(QLatin1Char('g')) ? QByteArray("roto") : good);
        browser::Form1 &main = s.start();
        QCOMPARE(entries(*main.File1), names);

        // Between the listing and the click.
        QVERIFY(QFile::remove(s.path(names[1])));
        makeFifo(s.path(names[2]));
        QVERIFY(QFile::remove(s.path(names[3])) && QDir().mkdir(s.path(names[3])));
        makeLink(QStringLiteral("/dev/zero"), s.path(names[4]));
        write(s.path(names[5]), "ya no es un ícono");
        write(s.path(names[6]), good);
        makeSparse(s.path(names[7]), qint64(8) << 30); // 8 GiB of nothing
        makeSparse(s.path(names[8]), 0);
        makeLink(names[9], s.path(names[9]));
        makeLink(elsewhere, s.path(names[10]));
        makeSparse(s.path(names[11]), good.size() / 2);

        const int descriptors = openDescriptors();
        for (const QString &name : names) {
            const bool readable = name == names[0] || name == names[6];
            expectStep(s, main, name, readable ? Outcome::Shown : Outcome::NotShown);
        }
        QCOMPARE(openDescriptors(), descriptors);
    }

    void filesNobodyMayRead_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("no read permission") << "permissions";
        QTest::newRow("the kernel refuses to open it") << "open";
        QTest::newRow("the kernel refuses to read it") << "read";
    }
    void filesNobodyMayRead()
    {
        QFETCH(QString, how);
        ProgramSession s;
        write(s.path(QStringLiteral("a bueno.ico")), PreviewIcons::ico({{32, Qt::blue}}));
        const QString locked = s.path(QStringLiteral("b cerrado.ico"));
        const HeldToPermissions held; // root too
        QVERIFY(held.active());
        if (how == QLatin1String("permissions")) {
            write(locked, PreviewIcons::ico({{32, Qt::red}}));
            QVERIFY(QFile::setPermissions(locked, {}));
        } else if (how == QLatin1String("open")) {
            const QString target = fileTheKernelWillNotOpen();
            if (target.isEmpty())
                QSKIP("this system has no write-only kernel attribute under /sys/bus");
            makeLink(target, locked);
        } else {
            // The test's own memory: an ordinary file whose reads fail.
            makeLink(QStringLiteral("/proc/self/mem"), locked);
            char byte = 0;
            const int fd = ::open("/proc/self/mem", O_RDONLY);
            QVERIFY(fd >= 0);
            QVERIFY(::read(fd, &byte, 1) < 0);
            ::close(fd);
        }
        browser::Form1 &main = s.start();
        QCOMPARE(entries(*main.File1), (QStringList{"a bueno.ico", "b cerrado.ico"}));
        const int descriptors = openDescriptors();
        expectStep(s, main, QStringLiteral("a bueno.ico"), Outcome::Shown);
        expectStep(s, main, QStringLiteral("b cerrado.ico"), Outcome::NotShown);
        QCOMPARE(openDescriptors(), descriptors);
    }

    void thingsThatAreNotPlainFiles()
    {
        ProgramSession s;
        QDir here(s.path({}));
        QVERIFY(here.mkpath(QStringLiteral("sub")));
        QVERIFY(::mkfifo(QFile::encodeName(s.path(QStringLiteral("h tubo.ico"))).constData(), 0644) == 0);
        write(s.path(QStringLiteral("a bueno.ico")), PreviewIcons::ico({{32, Qt::blue}}));
        makeLink(QStringLiteral("a bueno.ico"), s.path(QStringLiteral("b enlace.ico")));
        makeLink(QStringLiteral("sub"), s.path(QStringLiteral("c carpeta.ico")));
        makeLink(QStringLiteral("no existe.ico"), s.path(QStringLiteral("d roto.ico")));
        makeLink(QStringLiteral("f bucle.ico"), s.path(QStringLiteral("e bucle.ico")));
        makeLink(QStringLiteral("e bucle.ico"), s.path(QStringLiteral("f bucle.ico")));
        makeLink(QStringLiteral("/dev/null"), s.path(QStringLiteral("g nulo.ico")));
        makeLink(QStringLiteral("h tubo.ico"), s.path(QStringLiteral("i tubo enlazado.ico")));
        {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(s.path(QStringLiteral("j enchufe.ico")));
            QVERIFY(std::size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
            QVERIFY(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
            ::close(fd);
        }
        makeSparse(s.path(QStringLiteral("k disperso.ico")), qint64(8) << 30);
        // Folders that lead back to themselves, or nowhere.
        makeLink(QStringLiteral("."), s.path(QStringLiteral("yo")));
        makeLink(QStringLiteral(".."), s.path(QStringLiteral("arriba")));
        makeLink(QStringLiteral("nada"), s.path(QStringLiteral("roto")));
        makeLink(QStringLiteral("bucle"), s.path(QStringLiteral("bucle")));

        browser::Form1 &main = s.start();
        QCOMPARE(entries(*main.File1), (QStringList{"a bueno.ico", "b enlace.ico", "k disperso.ico"}));
        QCOMPARE(subfolders(*main.Dir1), (QStringList{"arriba", "c carpeta.ico", "sub", "yo"}));
        expectStep(s, main, QStringLiteral("a bueno.ico"), Outcome::Shown);
        expectStep(s, main, QStringLiteral("b enlace.ico"), Outcome::Shown);
        expectStep(s, main, QStringLiteral("k disperso.ico"), Outcome::NotShown);

        // Opening "yo" again and again goes one level deeper each time, listing the same
        // folders, until the path holds more links than the system follows (40 on Linux):
        // that one is refused with the runtime's message and the list stays where it was.
        DirListBox &folders = *main.Dir1;
        folders.setFocus();
        QString last;
        int opened = 0;
        while (s.fakes.messageBox->shown.empty() && opened < 5000) {
            const int row = int(subfolders(folders).indexOf(QStringLiteral("yo")));
            QVERIFY(row >= 0);
            last = folders.Path();
            folders.setListIndex(folders.ListCount() - int(subfolders(folders).size()) + row);
            QTest::keyClick(&folders, Qt::Key_Return);
            QCOMPARE(subfolders(folders), (QStringList{"arriba", "c carpeta.ico", "sub", "yo"}));
            ++opened;
        }
        QCOMPARE(s.fakes.messageBox->shown.size(), std::size_t(1));
        QVERIFY2(s.fakes.messageBox->shown.front().prompt.contains(QStringLiteral("'76'")),
                 qPrintable(s.fakes.messageBox->shown.front().prompt));
        QCOMPARE(folders.Path(), last);
        QVERIFY2(opened > 10, qPrintable(QString::number(opened)));
        QVERIFY(!s.runtime().isEnding());
    }
};

QTEST_MAIN(HostileFilesTest)
#include "HostileFilesTest.moc"
