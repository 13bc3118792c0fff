// SPDX-License-Identifier: MIT
// Reads what the lists show from a folder: its visible subfolders, or its visible ordinary
// files that match a pattern. Names are kept as the user knows them (see FileNameCodec).
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace files {

class NamePattern;

class FolderReader {
public:
    // Called now and then while a folder is read, every few thousand entries, so that whoever
    // asked for the read can show that it takes a while. It runs on the reading thread.
    using Progress = std::function<void()>;

    // The names of the folder's subfolders (a link to a folder counts as one), nothing
    // hidden, unsorted. Throws RuntimeError: 76 when the folder is missing, 75 when it is
    // there but may not be read, 68 when its device does not answer.
    static std::vector<QString> subfolders(const QString &folder, const Progress &progress = {});
    // The names of the folder's ordinary files that `pattern` accepts: a link counts when
    // it leads to an ordinary file; never a folder, a hidden or system file, a pipe, a
    // device or a socket. Unsorted; throws as subfolders() does.
    static std::vector<QString> files(const QString &folder, const NamePattern &pattern, const Progress &progress = {});

    // The process's current folder, with '/' separators.
    static QString currentFolder();
    // `path` made absolute against `base` and cleaned (no "." or "..", '/' separators).
    static QString resolve(const QString &base, const QString &path);
};

} // namespace files
