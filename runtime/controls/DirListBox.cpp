// SPDX-License-Identifier: MIT
// The folder list: the chain of folders from the drive's root down to the open one, each
// shown open and indented, then the open folder's subfolders.
#include "DirListBox.h"

#include "BusyCursor.h"
#include "IndentDelegate.h"
#include "ListEntryModel.h"
#include "ListIcons.h"
#include "core/Runtime.h"
#include "files/FolderReader.h"
#include "files/VolumeSource.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace controls {

namespace {
constexpr int kIndentStep = 8; // pixels a level
enum Icon { OpenFolder, ClosedFolder };

// The top of the tree a folder is in, when no known drive holds it.
QString fileSystemRoot(const QString &path)
{
#ifdef Q_OS_WIN
    const qsizetype slash = path.indexOf(QLatin1Char('/'), path.startsWith(QLatin1String("//")) ? 2 : 0);
    return slash < 0 ? path + QLatin1Char('/') : path.left(slash + 1);
#else
    Q_UNUSED(path);
    return QStringLiteral("/");
#endif
}

// The folder above, or nothing above a root ("/", "C:/").
QString parentOf(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == clean.size() - 1)
        return {};
    QString up = clean.left(slash);
    if (up.isEmpty() || up.endsWith(QLatin1Char(':')))
        up += QLatin1Char('/');
    return up;
}

QString childOf(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}
} // namespace

DirListBox::DirListBox(const core::ControlDef & /*definition*/, QWidget *parent, core::Runtime &runtime)
    : EntryListView(parent), runtime_(runtime), volumes_(*runtime.services().volumes),
      indent_(new IndentDelegate(kIndentStep, this))
{
    entries().setIcons({ListIcons::folder(true), ListIcons::folder(false)});
    setItemDelegate(indent_);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { openEntry(index.row()); });
    // Start where the process stands; a folder that cannot be read gives way to the root.
    for (const QString &start : {files::FolderReader::currentFolder(), QDir::homePath(), QDir::rootPath()}) {
        try {
            setPath(start);
            break;
        } catch (const base::RuntimeError &) {
        }
    }
}

QString DirListBox::Path() const
{
    return QDir::toNativeSeparators(path_);
}

void DirListBox::setPath(const QString &path)
{
    if (path.trimmed().isEmpty())
        throw base::RuntimeError(base::ErrorNumber::PathNotFound, path);
    const BusyCursor busy;
    const std::vector<files::Volume> volumes = volumes_.volumes();
    const auto named =
        std::find_if(volumes.begin(), volumes.end(), [&](const files::Volume &v) { return v.name == path; });
    // A drive that has left the system's list is not ready, though its mount point stays.
    if (named == volumes.end() && volumes_.hasLeft(path))
        throw base::RuntimeError(base::ErrorNumber::DeviceUnavailable, path);
    const QString folder = named != volumes.end() ? named->root : files::FolderReader::resolve(path_, path);
    const std::optional<files::Volume> volume = files::VolumeSource::holding(volumes, folder);
    if (volume && !volumes_.isReady(*volume))
        throw base::RuntimeError(base::ErrorNumber::DeviceUnavailable, path);
    std::vector<QString> names = runtime_.folders().subfolders(folder, BusyCursor::tick);

    std::vector<ListEntryModel::Entry> entries;
    std::vector<QString> paths;
    const QString root = volume ? volume->root : fileSystemRoot(folder);
    entries.push_back({.text = QDir::toNativeSeparators(root), .indent = 0, .icon = OpenFolder, .expanded = true});
    paths.push_back(root);
    for (const QString &part : folder.sliced(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        paths.push_back(childOf(paths.back(), part));
        entries.push_back({.text = part, .indent = int(entries.size()), .icon = OpenFolder, .expanded = true});
    }
    const int open = int(entries.size()) - 1;
    for (QString &name : names) {
        paths.push_back(childOf(folder, name));
        entries.push_back({.text = std::move(name), .indent = open + 1, .icon = ClosedFolder, .expanded = false});
    }

    const bool changed = folder != path_;
    path_ = folder;
    volume_ = volume;
    paths_ = std::move(paths);
    // The open folder is the selected entry, so that the keys move on from it.
    refill(std::move(entries), open);
    if (changed)
        emit Change();
}

void DirListBox::checkDrive()
{
    if (!volume_)
        return;
    const std::vector<files::Volume> volumes = volumes_.volumes(); // read again: a disk may have gone since
    if (volumes_.hasLeft(volume_->name) || !volumes_.isReady(*volume_))
        throw base::RuntimeError(base::ErrorNumber::DeviceUnavailable, volume_->name);
}

void DirListBox::openNearestFolder()
{
    QString folder = path_;
    try {
        checkDrive();
    } catch (const base::RuntimeError &) {
        folder = volume_->root; // nothing on a drive that has gone can be trusted
    }
    for (QString up = parentOf(folder); !up.isEmpty(); up = parentOf(up)) {
        try {
            setPath(up);
            return;
        } catch (const base::RuntimeError &) {
        }
    }
    // Nothing above could be opened (a drive's root itself has gone): the home folder.
    try {
        setPath(QDir::homePath());
    } catch (const base::RuntimeError &) {
    }
}

QString DirListBox::List(int index) const
{
    if (index < 0 || index >= ListCount())
        return {};
    return QDir::toNativeSeparators(paths_[std::size_t(index)]);
}

void DirListBox::openEntry(int row)
{
    if (row < 0 || row >= ListCount())
        return;
    try {
        setPath(paths_[std::size_t(row)]);
    } catch (const base::RuntimeError &error) {
        runtime_.MsgBox(core::Runtime::errorMessage(error));
    }
}

void DirListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openEntry(ListIndex());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void DirListBox::mousePressEvent(QMouseEvent *event)
{
    // A click on the entry already selected is a click all the same.
    const QModelIndex before = currentIndex();
    QListView::mousePressEvent(event);
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid() && at == before && currentIndex() == before)
        emit Click();
}

QRect DirListBox::entryRect(const QModelIndex &index) const
{
    // Where the entry is drawn, after its indent.
    return EntryListView::entryRect(index).adjusted(indent_->offset(index), 0, 0, 0);
}

} // namespace controls
