// SPDX-License-Identifier: MIT
// Icon files written by the tests themselves.
#include "PreviewIcons.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace {

void put16(QByteArray &out, int value)
{
    char bytes[2];
    qToLittleEndian<quint16>(quint16(value), bytes);
    out.append(bytes, 2);
}

// Takes 64 bits so that callers can work out sizes and offsets without int overflow; the value is
// cut to 32 bits only here.
void put32(QByteArray &out, qint64 value)
{
    char bytes[4];
    qToLittleEndian<quint32>(quint32(value), bytes);
    out.append(bytes, 4);
}

// A 32 bpp bitmap entry: header, colour rows bottom-up, and an all-opaque AND mask,
// the alpha channel saying what is transparent.
QByteArray bitmapEntry(const QImage &argb)
{
    const int w = argb.width(), h = argb.height();
    // Mask rows hold one bit per pixel and are padded to whole 32-bit words: 16 px gives 4 bytes,
    // 48 px gives 8.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, w);
    put32(out, 2 * qint64(h)); // colours and mask
    put16(out, 1);
    put16(out, 32);
    put32(out, 0); // BI_RGB
    // Byte count of colours plus mask: a 16 px image gives 16 * 16 * 4 + 4 * 16 = 1088.
    put32(out, qint64(w) * h * 4 + qint64(maskStride) * h);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        // Reading the row as QRgb relies on a 32-bit ARGB format, which image() sets.
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    out.append(QByteArray(qsizetype(maskStride) * h, '\0'));
    return out;
}

QByteArray pngEntry(const QImage &argb)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    argb.save(&buffer, "PNG");
    return out;
}

} // namespace

QImage PreviewIcons::image(const Entry &entry)
{
    const int s = entry.size;
    // A 32 px image has cells of 4 and is painted from 4 to 27; below 8 px the cell stays at 1, so
    // the divisions further down never divide by zero.
    const int cell = std::max(1, s / 8);
    QImage image(s, s, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = cell; y < s - cell; ++y) {
        for (int x = cell; x < s - cell; ++x) {
            const bool own = ((x / cell) + (y / cell)) % 2 == 0;
            image.setPixel(x, y, own ? entry.color.rgb() : qRgb(0, 0, 0));
        }
    }
    return image;
}

QByteArray PreviewIcons::ico(const std::vector<Entry> &entries)
{
    // The bodies are encoded first because the directory, which precedes them in the file, states
    // the length and offset of each one.
    std::vector<QByteArray> bodies;
    for (const Entry &e : entries)
        bodies.push_back(e.png ? pngEntry(image(e)) : bitmapEntry(image(e)));
    QByteArray out;
    put16(out, 0);
    put16(out, 1); // an icon
    put16(out, int(entries.size()));
    // The first body follows the 6-byte header and one 16-byte record per entry: with two entries
    // it starts at 38.
    qint64 offset = 6 + 16 * qint64(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int s = entries[i].size;
        // Width and height have one byte each, so 256 is written as 0.
        out.append(char(s >= 256 ? 0 : s));
        out.append(char(s >= 256 ? 0 : s));
        out.append(char(0)); // no palette
        out.append(char(0));
        put16(out, 1);
        put16(out, 32);
        put32(out, bodies[i].size());
        put32(out, offset);
        offset += bodies[i].size();
    }
    // Must keep the order of the directory records, whose offsets were summed in that order.
    for (const QByteArray &body : bodies)
        out += body;
    return out;
}

bool PreviewIcons::write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The flush pushes buffered bytes out, so a late write error also gives false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

std::vector<PreviewIcons::Entry> PreviewIcons::sixImages()
{
    return {{16, QColor(220, 40, 40)},  {24, QColor(40, 160, 40)},  {32, QColor(40, 80, 220)},
            {48, QColor(220, 160, 20)}, {64, QColor(160, 40, 200)}, {256, QColor(20, 180, 180), true}};
}
