// SPDX-License-Identifier: MIT
// A file list's pattern: wildcard patterns separated by ";", matched without regard to case.
#include "NamePattern.h"

#include "FileNameCodec.h"

#include <algorithm>

namespace files {

namespace {
// Takes what follows the leading star. A non-ASCII character sends the pattern to the regex,
// because the byte comparison folds only A to Z; so does a further wildcard, as in "*.t?z".
bool isPlainAsciiSuffix(QStringView rest)
{
    return std::all_of(rest.begin(), rest.end(), [](QChar c) {
        return c.unicode() < 0x80 && c != QLatin1Char('*') && c != QLatin1Char('?') && c != QLatin1Char('[');
    });
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
} // namespace

// Pieces left empty by trimming are dropped: "*.ico;;" gives one part, and ";" gives none, which
// accepts every name.
NamePattern::NamePattern(const QString &text) : text_(text)
{
    for (const QString &piece : text.split(QLatin1Char(';'))) {
        const QString pattern = piece.trimmed();
        if (pattern.isEmpty())
            continue;
        // Just one of the two members gets filled, and an empty suffix marks a regex part. A lone
        // "*" must therefore go to the regex, hence the size check.
        Part part;
        // The usual "*.ext" is a suffix test on the stored bytes: no decoding, no regex.
        if (pattern.startsWith(QLatin1Char('*')) && pattern.size() > 1 &&
            isPlainAsciiSuffix(QStringView(pattern).sliced(1)))
            part.suffix = pattern.sliced(1).toLatin1().toLower();
        else
            part.regex = QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                            QRegularExpression::CaseInsensitiveOption);
        parts_.push_back(std::move(part));
    }
}

bool NamePattern::comparesBytesOnly() const noexcept
{
    // True with no parts as well, since matches() then returns before it looks at the name.
    return std::all_of(parts_.begin(), parts_.end(), [](const Part &part) { return !part.suffix.isEmpty(); });
}

bool NamePattern::matches(const QString &name) const
{
    if (parts_.empty())
        return true;
    return std::any_of(parts_.begin(), parts_.end(), [&](const Part &part) {
        if (part.suffix.isEmpty())
            return part.regex.match(name).hasMatch();
        return name.endsWith(QLatin1String(part.suffix), Qt::CaseInsensitive);
    });
}

bool NamePattern::matches(const char *name, qsizetype length) const
{
    if (parts_.empty())
        return true;
    for (const Part &part : parts_) {
        if (part.suffix.isEmpty()) {
            if (part.regex.match(FileNameCodec::decode(QByteArray(name, length))).hasMatch())
                return true;
            continue;
        }
        const qsizetype n = part.suffix.size();
        // Keeps tail from pointing before the name. For "A.ICO" and ".ico", 5 - 4 starts the
        // comparison at index 1.
        if (length < n)
            continue;
        const char *tail = name + length - n;
        bool same = true;
        // Only the name's byte is folded, as the constructor already lowered the suffix.
        for (qsizetype i = 0; i < n && same; ++i)
            same = asciiLower(tail[i]) == part.suffix[i];
        if (same)
            return true;
    }
    return false;
}

} // namespace files
