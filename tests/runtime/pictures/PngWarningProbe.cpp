// SPDX-License-Identifier: MIT
// A small program for quiet_png.sh: writes icons whose PNG makes libpng warn, reads files as
// the program reads them (LoadPicture) or straight through Qt's PNG reader, and says on
// standard output what it read. Usage: png_warning_probe write DIR | load FILE... | qt FILE...
#include "IconFileWriter.h"
#include "base/RuntimeError.h"
#include "pictures/FilePictureLoader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <libdeflate.h>

#include <cstdio>

using testing_support::IconFileWriter;

namespace {

void putBe32(QByteArray &out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((v >> shift) & 0xFF));
}

// An iCCP chunk (with a sound CRC) whose profile is too short to be one: libpng warns
// about it and reads the image as if it were not there.
QByteArray badProfileChunk()
{
    const QByteArray profile = qCompress(QByteArray(10, '\0')).mid(4); // the zlib stream
    const QByteArray typed = QByteArray("iCCP") + QByteArray("icc\0\0", 5) + profile;
    QByteArray out;
    putBe32(out, static_cast<std::uint32_t>(typed.size() - 4));
    out += typed;
    putBe32(out, libdeflate_crc32(0, typed.constData(), static_cast<std::size_t>(typed.size())));
    return out;
}

// The PNG of `image` with the bad profile put right after IHDR.
QByteArray pngWithBadProfile(const QImage &image)
{
    QByteArray png = IconFileWriter::png(image);
    return png.insert(8 + 25, badProfileChunk());
}

QImage picture(QImage::Format format)
{
    QImage image(13, 7, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 19, y * 36, 90, 40 + x * 15));
    return image;
}

bool save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The PNG bytes in a file: its first entry's, or the whole file when it is a PNG.
QByteArray pngOf(const QByteArray &file)
{
    if (file.startsWith("\x89PNG"))
        return file;
    if (file.size() < 22)
        return {};
    const auto *p = reinterpret_cast<const std::uint8_t *>(file.constData());
    const std::uint32_t offset = p[18] | p[19] << 8 | p[20] << 16 | static_cast<std::uint32_t>(p[21]) << 24;
    return file.mid(offset);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("write")) {
        const QDir dir(args[1]);
        IconFileWriter::Entry deep, common;
        deep.data = pngWithBadProfile(picture(QImage::Format_RGBA64)); // 16 bits a sample: Qt's reader
        common.data = pngWithBadProfile(picture(QImage::Format_ARGB32));
        const bool written = save(dir.filePath(QStringLiteral("deep-entry.ico")), IconFileWriter::icon({deep})) &&
                             save(dir.filePath(QStringLiteral("plain-png.ico")), common.data) &&
                             save(dir.filePath(QStringLiteral("common-entry.ico")), IconFileWriter::icon({common}));
        return written ? 0 : 1;
    }
    if (args.size() < 2 || (args[0] != QLatin1String("load") && args[0] != QLatin1String("qt")))
        return 2;
    for (const QString &path : args.mid(1)) {
        int images = 0;
        if (args[0] == QLatin1String("load")) {
            try {
                images = static_cast<int>(forms::FilePictureLoader::read(path)->images().size());
            } catch (const forms::RuntimeError &) {
            }
        } else {
            QFile file(path);
            QImage image;
            if (file.open(QIODevice::ReadOnly) && image.loadFromData(pngOf(file.readAll()), "PNG"))
                images = 1;
        }
        std::printf("%s: %d\n", qPrintable(QFileInfo(path).fileName()), images);
    }
    // Whatever else the program says still reaches the terminal, even words like libpng's.
    qWarning("probe: done");
    qWarning("libpng warning: said by the program itself");
    return 0;
}
