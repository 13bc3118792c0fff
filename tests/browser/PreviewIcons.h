// SPDX-License-Identifier: MIT
// Icon files written by the tests themselves: each image a square of its own colour
// with a checkerboard inside and a transparent rim, so a picture shows which image was
// drawn, whether it was scaled crisply and what lies behind its transparent parts.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

class PreviewIcons {
public:
    struct Entry {
        int size = 32;
        QColor color = Qt::red;
        bool png = false; // stored as a PNG stream instead of a 32 bpp bitmap
    };

    // The image an entry stands for: a transparent rim of size/8, inside it a
    // checkerboard of the colour and black in cells of size/8.
    static QImage image(const Entry &entry);
    // A complete .ico file holding the entries in the order given.
    static QByteArray ico(const std::vector<Entry> &entries);
    // Writes the bytes to the path; false when the file cannot be written.
    static bool write(const QString &path, const QByteArray &bytes);
    // The six-image icon of the speed measurements: 16, 24, 32, 48 and 64 px bitmaps
    // and a 256 px PNG.
    static std::vector<Entry> sixImages();
};
