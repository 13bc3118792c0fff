// SPDX-License-Identifier: MIT
// A small program for quiet_png.sh: writes icons and a plain PNG file of every PNG kind, each
// with the chunks and damage that libpng warns about on some release, reads files as the
// program reads them (LoadPicture), and says on standard output what it read.
// Usage: quiet_png_probe write DIR | load FILE...
#include "IconFileWriter.h"
#include "PngFileWriter.h"
#include "base/RuntimeError.h"
#include "pictures/FilePictureLoader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

using testing_support::IconFileWriter;
using testing_support::PngFileWriter;

namespace {

// An image of this kind, with a colour profile too short to be one (libpng warns about it and
// reads on) and bytes after the end of the zlib stream (which it warns about too).
QByteArray png(int colourType, int bitDepth, bool interlaced)
{
    PngFileWriter::Image m;
    m.width = 13;
    m.height = 7;
    m.colourType = colourType;
    m.bitDepth = bitDepth;
    m.interlaced = interlaced;
    m.filters = {0, 1, 2, 3, 4};
    m.samples = QByteArray(qsizetype(PngFileWriter::rowBytes(m, m.width)) * m.height, '\0');
    for (qsizetype i = 0; i < m.samples.size(); ++i)
        m.samples[i] = static_cast<char>(i * 37 % 251);
    const QByteArray profile = PngFileWriter::zlib(QByteArray(10, '\0'));
    m.beforeData = PngFileWriter::chunk("iCCP", QByteArray("icc\0\0", 5) + profile);
    if (colourType == 3) {
        QByteArray colours;
        for (int i = 0; i < (1 << bitDepth); ++i)
            colours.append(static_cast<char>(i)).append(static_cast<char>(i * 5)).append('\x20');
        m.beforeData += PngFileWriter::chunk("PLTE", colours);
    }
    if (colourType == 2)
        m.beforeData += PngFileWriter::chunk("tRNS", PngFileWriter::be16s({1, 2, 3}));
    m.streamEdit = [](QByteArray &stream) { stream += QByteArray("surplus"); };
    return PngFileWriter::write(m);
}

bool save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("write")) {
        const QDir dir(args[1]);
        struct Kind {
            const char *name;
            int colourType, bitDepth;
            bool interlaced;
        };
        const Kind kinds[] = {{"a-rgba-8", 6, 8, false},
                              {"b-rgba-16-interlaced", 6, 16, true},
                              {"c-rgb-16-trns", 2, 16, false},
                              {"d-grey-2", 0, 2, false},
                              {"e-palette-4-interlaced", 3, 4, true}};
        bool written = true;
        for (const Kind &k : kinds) {
            IconFileWriter::Entry entry;
            entry.data = png(k.colourType, k.bitDepth, k.interlaced);
            written = written &&
                      save(dir.filePath(QLatin1String(k.name) + QStringLiteral(".ico")), IconFileWriter::icon({entry}));
        }
        written = written && save(dir.filePath(QStringLiteral("f-plain-png.ico")), png(6, 16, true));
        return written ? 0 : 1;
    }
    if (args.size() < 2 || args[0] != QLatin1String("load"))
        return 2;
    for (const QString &path : args.mid(1)) {
        int images = 0;
        try {
            images = static_cast<int>(pictures::FilePictureLoader::read(path)->everyImage().size());
        } catch (const base::RuntimeError &) {
        }
        std::printf("%s: %d\n", qPrintable(QFileInfo(path).fileName()), images);
    }
    // What the program says itself still reaches the terminal: the test sees the stream.
    qWarning("probe: done");
    return 0;
}
