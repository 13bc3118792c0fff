// SPDX-License-Identifier: MIT
// File names as the system stores them (bytes) and as the program shows them (text),
// without loss: a name that is not valid UTF-8 still opens.
#pragma once

#include <QByteArray>
#include <QString>

namespace files {

class FileNameCodec {
public:
    // Valid UTF-8 becomes its text; each byte that is not part of valid UTF-8 becomes
    // the lone surrogate U+DC80 + (byte - 0x80), which shows as a replacement mark.
    static QString decode(const QByteArray &name);
    // The exact bytes that decode() read; other text is written as UTF-8.
    static QByteArray encode(const QString &name);
};

} // namespace files
