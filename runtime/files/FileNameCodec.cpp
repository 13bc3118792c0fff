// SPDX-License-Identifier: MIT
// File names as the system stores them (bytes) and as the program shows them (text).
#include "FileNameCodec.h"

#include <QStringView>

namespace files {

namespace {
constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF carry the bytes 0x80..0xFF

// Length of the valid UTF-8 sequence starting at `i`, or 0 when it is not one.
int validSequence(const unsigned char *s, int i, int n)
{
    const unsigned char c = s[i];
    int length = 0;
    char32_t min = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > n)
        return 0;
    char32_t code = c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}
} // namespace

QString FileNameCodec::decode(const QByteArray &name)
{
    const auto *s = reinterpret_cast<const unsigned char *>(name.constData());
    const int n = int(name.size());
    QString result;
    result.reserve(n);
    int runStart = 0;
    int i = 0;
    auto flush = [&](int end) {
        if (end > runStart)
            result += QString::fromUtf8(name.constData() + runStart, end - runStart);
    };
    while (i < n) {
        const int length = validSequence(s, i, n);
        if (length > 0) {
            i += length;
            continue;
        }
        flush(i);
        result += QChar(char16_t(kEscapeBase + s[i]));
        runStart = ++i;
    }
    flush(n);
    return result;
}

QByteArray FileNameCodec::encode(const QString &name)
{
    QByteArray result;
    result.reserve(name.size());
    const QStringView view(name);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const char16_t c = view[i].unicode();
        const bool escaped = c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
        // A surrogate that is half of a pair is ordinary text, not an escaped byte.
        const bool paired = i > 0 && QChar::isHighSurrogate(view[i - 1].unicode());
        if (!escaped || paired)
            continue;
        result += view.sliced(runStart, i - runStart).toUtf8();
        result += char(c - kEscapeBase);
        runStart = i + 1;
    }
    result += view.sliced(runStart).toUtf8();
    return result;
}

} // namespace files
