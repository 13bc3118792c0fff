// SPDX-License-Identifier: MIT
// A snapshot of a folder: one reading that serves both lists, its visible subfolders and its visible
// ordinary files, kept as the system names them, with a stamp that tells whether the folder
// has changed since. The read touches nothing but the file system and reports a failure as
// a value, so that it may run on a thread of its own.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace files {

class NamePattern;

class FolderSnapshot {
public:
    // Reads the folder; a failure is kept (see error()), never thrown. An ext4 folder with a
    // hash index is read by up to `threads` threads at once, each a range of it (see
    // IndexedFolder), each name at most once however the folder changes meanwhile; any other
    // folder, and one whose ranged read meets anything unexpected, in one pass. With a `pick`
    // that compares bytes only (NamePattern::comparesBytesOnly), the reading threads turn the
    // subfolders and the files it accepts into text, for takeSubfolders() and takeFiles(), and
    // keep no other name: in a folder of many files few of which the pattern accepts, keeping
    // them all would cost more than the read. Nothing here reads the environment or the locale.
    static FolderSnapshot read(const QString &folder, const NamePattern *pick = nullptr, int threads = 1);
    // A snapshot of the folder that could not be made.
    static FolderSnapshot failed(const QString &folder);

    const QString &folder() const noexcept { return folder_; }
    // The system's error number when the folder could not be read (-1 when it was not
    // read at all), else 0.
    int error() const noexcept { return error_; }
    // Whether the folder is still the one that was read, unchanged since: no entry added,
    // removed or renamed, no change of its permissions.
    bool isCurrent() const;
    // How many ranges the folder was read in at once: 1 for a read in one pass.
    int ranges() const noexcept { return ranges_; }

    // What FolderReader::subfolders() and FolderReader::files() give for the folder as it
    // was read: unsorted, nothing hidden, links counted as what they lead to. A read with a
    // pick knows the files of that pattern alone: none for another.
    std::vector<QString> subfolders() const;
    std::optional<std::vector<QString>> files(const NamePattern &pattern) const;

    // Puts the names the read turned into text in NameOrder's order for `locale`, with up
    // to `threads` threads, so that the lists need not sort them.
    void sort(const QLocale &locale, int threads = 1);
    // What subfolders() and files() give, in NameOrder's order for `locale`; each at most
    // once. They hand over what the read turned into text and sort() sorted where that
    // fits the pattern and the locale, and make the rest now; none where files() has none.
    std::vector<QString> takeSubfolders(const QLocale &locale);
    std::optional<std::vector<QString>> takeFiles(const NamePattern &pattern, const QLocale &locale);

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
    // What one reading thread found.
    struct Finds {
        std::string names;
        std::vector<Entry> entries;
        std::vector<QString> subfolders, picked; // as text, when there is a pattern to pick by
        void keep(const char *name, std::size_t length, bool isFolder, const NamePattern *pick);
        // Whether a name `other` keeps is kept here too.
        bool keepsAnyOf(const Finds &other) const;
        // Keeps what `other` found too.
        void add(Finds &&other);
    };
    // 0, or the system's error number.
    static int stampOf(const QByteArray &path, Stamp &stamp);
    // 0 or the system's error number.
    static int readInOnePass(const QByteArray &path, const NamePattern *pick, Finds &found);
    // Whether the folder is indexed and `threads` ranges of it were all read without a fault.
    static bool readInRanges(const QByteArray &path, const NamePattern *pick, int threads, std::vector<Finds> &finds);
    // Keeps what the reading threads found, in one; `decoded` when they turned names into text.
    void take(std::vector<Finds> &finds, bool decoded);

    QString folder_;
    int error_ = 0;
    int ranges_ = 0;
    Stamp stamp_;
    bool keptAll_ = true; // every name, not only the picked ones
    std::string names_;   // every kept name, one after another
    std::vector<Entry> entries_;
    // What the reading threads turned into text, while not taken.
    std::optional<std::vector<QString>> subfolders_;
    std::optional<std::vector<QString>> picked_;
    QString pickedBy_; // the pattern's text
    std::optional<QLocale> sortedIn_;
};

} // namespace files
