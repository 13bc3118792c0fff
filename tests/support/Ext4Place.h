// SPDX-License-Identifier: MIT
// A folder on ext4, for the tests of folders that ext4 keeps in a hash index: in the build
// tree when that is on ext4, else on an ext4 file system made in a file and mounted for the
// test where this process may; why() says what failed.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class Ext4Place {
public:
    // Named after the test program, in the current folder.
    Ext4Place();
    ~Ext4Place();
    Ext4Place(const Ext4Place &) = delete;
    Ext4Place &operator=(const Ext4Place &) = delete;

    bool isValid() const { return place_ && place_->isValid(); }
    QString path() const { return place_->path(); }
    const QString &why() const { return why_; }

private:
    std::unique_ptr<QTemporaryDir> image_, place_;
    QString mounted_, why_;
};
