// SPDX-License-Identifier: MIT
// The file or folder the program is started with, as a file manager hands it.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace app {

// A file manager that opens a file with the program passes one path (the desktop entry's
// %f: a single file, absolute, and one program started for each file chosen). The program
// then starts in that folder, and in the file's folder for a file, where the file is to be
// chosen as a click in the file list chooses it.
class StartPath {
public:
    // Makes the folder the command line names (the folder given, or the given file's
    // folder) the process's current one, when that folder can be listed; otherwise, or
    // without an argument, changes nothing and leaves nothing to choose.
    StartPath(int argc, const char *const argv[]);

    // The name of the file to choose in the start folder, as the file list shows names;
    // empty when there is none to choose.
    const QString &fileName() const noexcept { return fileName_; }

    // The argument that counts: the first, or the one after a first "--". A first argument
    // that begins with "-" otherwise stands for an option; the program takes none, and an
    // option's value could not be told from a name, so the whole line is left unread. The
    // ones after the argument that counts are left unread too: one window shows one file.
    static std::optional<QByteArray> argument(int argc, const char *const argv[]);

private:
    QString fileName_;
};

} // namespace app
