// SPDX-License-Identifier: MIT
// A folder deeper than the system takes a path in one call (PATH_MAX bytes): a chain of
// long names made under a folder of the test, one name at a time from descriptors, as a
// user reaches it with cd, and removed the same way, since no call takes its whole path.
#pragma once

#include <QByteArray>
#include <QString>

class DeepFolder {
public:
    // A chain at least `length` bytes longer than `base`'s path.
    explicit DeepFolder(const QString &base, int length = 5000);
    ~DeepFolder();
    DeepFolder(const DeepFolder &) = delete;
    DeepFolder &operator=(const DeepFolder &) = delete;

    bool isValid() const noexcept { return deepest_ >= 0; }
    // The deepest folder's absolute path, as the system names it.
    const QByteArray &bytes() const noexcept { return path_; }
    QString path() const;
    // Makes an empty ordinary file, or a folder, `name` in the deepest folder; false when
    // it cannot be made.
    bool makeFile(const QByteArray &name) const;
    bool makeFolder(const QByteArray &name) const;
    // Writes `bytes` into a file `name` in the deepest folder.
    bool write(const QByteArray &name, const QByteArray &bytes) const;
    // Makes the deepest folder the process's current one.
    bool enter() const;

private:
    int base_ = -1;    // the folder it is made in
    int deepest_ = -1; // the chain's last folder
    QByteArray top_;   // the chain's first name, in base_
    QByteArray path_;
};
