// SPDX-License-Identifier: MIT
// A folder on ext4: in the build tree, or on an ext4 file system mounted from a file.
#include "Ext4Place.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

bool isExt4(const QString &folder)
{
    struct statfs system = {};
    return ::statfs(QFile::encodeName(folder).constData(), &system) == 0 && system.f_type == EXT4_SUPER_MAGIC;
}

} // namespace

Ext4Place::Ext4Place()
{
    const QString name = QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral("-XXXXXX");
    if (isExt4(QDir::currentPath())) {
        place_ = std::make_unique<QTemporaryDir>(QDir::currentPath() + name);
        return;
    }
    image_ = std::make_unique<QTemporaryDir>(QDir::currentPath() + QStringLiteral("/ext4-XXXXXX"));
    const QString file = image_->filePath(QStringLiteral("image")), mounted = image_->filePath(QStringLiteral("m"));
    QFile(file).open(QIODevice::WriteOnly);
    QFile::resize(file, qint64{64} << 20);
    QDir().mkpath(mounted);
    if (QProcess::execute(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), file}) != 0) {
        why_ = QStringLiteral("the build tree is not on ext4, and mkfs.ext4 could not make a file system");
        return;
    }
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), file, mounted}) !=
        0) {
        why_ = QStringLiteral("the build tree is not on ext4, and an ext4 image could not be mounted here");
        return;
    }
    mounted_ = mounted;
    place_ = std::make_unique<QTemporaryDir>(mounted + name);
}

Ext4Place::~Ext4Place()
{
    place_.reset();
    if (!mounted_.isEmpty())
        QProcess::execute(QStringLiteral("umount"), {mounted_});
}
