// SPDX-License-Identifier: MIT
// The drive list: the volumes a user would recognise.
#include "DriveListBox.h"

#include "FocusFrame.h"
#include "ListIcons.h"
#include "NameTip.h"
#include "core/Runtime.h"
#include "files/FolderReader.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace controls {

// Offers the volumes in a combo box and reports a newly chosen one through Change. source_
// supplies the volumes, volumes_ keeps the last reading in the same order as the rows, and
// selected_ remembers the row last settled on. Each refill goes through fill, which silences the
// index handler, while picks by the user and by setDrive pass through that handler. Opening the
// popup reads the volumes again first.
DriveListBox::DriveListBox(const core::ControlDef & /*definition*/, QWidget *parent, core::Runtime &runtime)
    : QComboBox(parent), source_(*runtime.services().volumes)
{
    setFocusPolicy(Qt::StrongFocus);
    setMaxVisibleItems(12);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (quiet_ || index == selected_)
            return;
        selected_ = index;
        emit Change();
    });
    // Start on the drive of the process's current folder.
    std::vector<files::Volume> volumes = source_.volumes();
    const std::optional<files::Volume> current =
        files::VolumeSource::holding(volumes, files::FolderReader::currentFolder());
    // Without a matching root the list starts on row 0, which fill turns into -1 when there are no
    // volumes.
    const auto at = std::find_if(volumes.begin(), volumes.end(),
                                 [&](const files::Volume &v) { return current && v.root == current->root; });
    const int selected = at == volumes.end() ? 0 : int(at - volumes.begin());
    fill(std::move(volumes), selected);
}

void DriveListBox::fill(std::vector<files::Volume> volumes, int selected)
{
    // Both clear and the first addItem move the combo box's current index, so without this flag a
    // refill would emit Change for rows nobody picked.
    quiet_ = true;
    clear();
    for (const files::Volume &volume : volumes)
        addItem(ListIcons::drive(volume.kind), volume.name);
    volumes_ = std::move(volumes);
    selected_ = volumes_.empty() ? -1 : selected;
    setCurrentIndex(selected_);
    quiet_ = false;
}

void DriveListBox::refresh()
{
    std::vector<files::Volume> volumes = source_.volumes();
    if (selected_ < 0) {
        fill(std::move(volumes), 0);
        return;
    }
    // A drive that has gone stays listed while it is the selected one.
    const files::Volume chosen = volumes_[std::size_t(selected_)];
    // Rows can shift between readings, so the selection is found again by name: with D on row 2 of
    // A, C, D and A gone, it moves to row 1 without a Change.
    auto at =
        std::find_if(volumes.begin(), volumes.end(), [&](const files::Volume &v) { return v.name == chosen.name; });
    if (at == volumes.end())
        at = volumes.insert(volumes.end(), chosen);
    const int selected = int(at - volumes.begin());
    fill(std::move(volumes), selected);
}

QString DriveListBox::Drive() const
{
    return currentText();
}

void DriveListBox::setDrive(const QString &drive)
{
    int index = findText(drive);
    // Not a listed name, so it is taken as a path and matched to the volume holding it, among
    // those last read.
    if (index < 0) {
        const std::optional<files::Volume> holder =
            files::VolumeSource::holding(volumes_, files::FolderReader::resolve(QStringLiteral("/"), drive));
        const auto at = std::find_if(volumes_.begin(), volumes_.end(),
                                     [&](const files::Volume &v) { return holder && v.root == holder->root; });
        if (at == volumes_.end() || drive.isEmpty())
            throw base::RuntimeError(base::ErrorNumber::DeviceUnavailable, drive);
        index = int(at - volumes_.begin());
    }
    // The index handler updates selected_ and emits Change; naming the drive already selected
    // moves no index and emits nothing.
    setCurrentIndex(index);
}

bool DriveListBox::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QComboBox::event(event);
    // The field draws the drive's icon, a gap, then its name.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // With a 16-pixel icon and a name 50 pixels wide, the needed width is 16 + 4 + 50 + 2 = 72.
    const int icon = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
    const QRect needed(field.left(), field.top(), icon + fontMetrics().horizontalAdvance(currentText()) + 2,
                       field.height());
    NameTip::answer(*static_cast<QHelpEvent *>(event), this, currentText(), needed, field);
    return true;
}

void DriveListBox::showPopup()
{
    refresh();
    QComboBox::showPopup();
}

void DriveListBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    if (!hasFocus())
        return;
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QPainter painter(this);
    FocusFrame::draw(painter, field, palette().color(QPalette::ButtonText));
}

} // namespace controls
