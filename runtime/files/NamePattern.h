// SPDX-License-Identifier: MIT
// A file list's pattern: wildcard patterns separated by ";", matched without regard to case.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <vector>

namespace files {

class NamePattern {
public:
    // "*.ico ; *.ICO": split at ";", each part trimmed; no part at all accepts every name.
    explicit NamePattern(const QString &text);

    bool matches(const QString &name) const;
    // The same test on a name as the system stores it (see FileNameCodec).
    bool matches(const char *name, qsizetype length) const;

    // The text the pattern was made from.
    const QString &text() const noexcept { return text_; }
    // Whether matches() on stored names is plain byte comparison (every part a "*.ext"),
    // touching neither the environment nor anything shared: then any thread may use it.
    bool comparesBytesOnly() const noexcept;

private:
    struct Part {
        QByteArray suffix;        // lower-case ASCII, for "*<suffix>" with no other wildcard
        QRegularExpression regex; // every other pattern
    };
    QString text_;
    std::vector<Part> parts_;
};

} // namespace files
