// SPDX-License-Identifier: MIT
// The full path of a chosen file and the test that its name ends in "ico".
#pragma once

#include <QString>

namespace browser {

class IconFileName {
public:
    // The folder and the name with exactly one separator between them: none is added
    // after a folder that already ends in one (a root folder such as "/" or "C:\").
    static QString fullPath(const QString &folder, const QString &name);

    // True when the last three characters are i, c, o in any mix of case. The dot
    // before them is not looked at.
    static bool endsInIco(const QString &path);
};

} // namespace browser
