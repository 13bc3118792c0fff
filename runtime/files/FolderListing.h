// SPDX-License-Identifier: MIT
// One reading of a folder that serves both lists: its visible subfolders and its visible
// ordinary files, kept as the system names them, with a stamp that tells whether the folder
// has changed since. The read touches nothing but the file system and reports a failure as
// a value, so that it may run on a thread of its own.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

class NamePattern;

class FolderListing {
public:
    // Reads the folder; a failure is kept (see error()), never thrown.
    static FolderListing read(const QString &folder);
    // A listing of the folder that could not be made.
    static FolderListing failed(const QString &folder);

    const QString &folder() const noexcept { return folder_; }
    // The system's error number when the folder could not be read (-1 when it was not
    // read at all), else 0.
    int error() const noexcept { return error_; }
    // Whether the folder is still the one that was read, unchanged since: no entry added,
    // removed or renamed, no change of its permissions.
    bool isCurrent() const;

    // What FolderReader::subfolders() and FolderReader::files() give for the folder as it
    // was read: unsorted, nothing hidden, links counted as what they lead to.
    std::vector<QString> subfolders() const;
    std::vector<QString> files(const NamePattern &pattern) const;

private:
    struct Entry {
        std::uint32_t offset; // into names_
        std::uint32_t length;
        bool isFolder; // else an ordinary file
    };
    struct Stamp {
        std::uint64_t device = 0, inode = 0;
        std::int64_t modified = 0, changed = 0; // nanoseconds
        bool operator==(const Stamp &) const = default;
    };
    // 0, or the system's error number.
    static int stampOf(const QByteArray &path, Stamp &stamp);

    QString folder_;
    int error_ = 0;
    Stamp stamp_;
    std::string names_; // every kept name, one after another
    std::vector<Entry> entries_;
};

} // namespace forms
