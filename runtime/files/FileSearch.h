// SPDX-License-Identifier: MIT
// Dir: the name of the first ordinary file a path names.
#pragma once

#include <QString>

namespace files {

class FileSearch {
public:
    virtual ~FileSearch() = default;
    // The name (without folder) of the first ordinary file that `path` names (not
    // hidden, not a system file, not a folder; `*` and `?` allowed in the last part),
    // or the empty text. Throws RuntimeError for a path the system refuses.
    virtual QString Dir(const QString &path) = 0;
};

} // namespace files
