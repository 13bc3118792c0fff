// SPDX-License-Identifier: MIT
// Builds a window's controls from its definition table.
#include "FormBuilder.h"

#include "AccessibleControls.h"
#include "Fonts.h"
#include "base/Twips.h"
#include "controls/CommandButton.h"
#include "controls/CommonDialog.h"
#include "controls/DirListBox.h"
#include "controls/DriveListBox.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Line.h"
#include "controls/PictureBox.h"
#include "core/Runtime.h"
#include "pictures/FilePictureLoader.h"

#include <QCursor>
#include <QPixmap>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace forms {

namespace {

// Picture boxes, buttons and lists are windows of their own: they lie above the
// images, labels and lines drawn on their container's surface. On that surface the
// lines are drawn last, above the opaque backgrounds of labels whose rectangles reach
// over them, so that a separator always shows whole.
bool isWindowed(core::ControlKind kind)
{
    switch (kind) {
    case core::ControlKind::PictureBox:
    case core::ControlKind::CommandButton:
    case core::ControlKind::DriveListBox:
    case core::ControlKind::DirListBox:
    case core::ControlKind::FileListBox:
        return true;
    default:
        return false;
    }
}

QWidget *create(const core::ControlDef &def, QWidget &container, QWidget &form, core::Runtime &runtime)
{
    switch (def.kind) {
    case core::ControlKind::PictureBox:
        return new controls::PictureBox(def, &container);
    case core::ControlKind::Image:
        return new controls::Image(def, &container);
    case core::ControlKind::CommandButton:
        return new controls::CommandButton(def, &container);
    case core::ControlKind::Label:
        return new controls::Label(def, &container);
    case core::ControlKind::Line:
        return new controls::Line(def, &container);
    case core::ControlKind::DriveListBox:
        return new controls::DriveListBox(def, &container, runtime);
    case core::ControlKind::DirListBox:
        return new controls::DirListBox(def, &container, runtime);
    case core::ControlKind::FileListBox:
        return new controls::FileListBox(def, &container, runtime);
    case core::ControlKind::CommonDialog:
        break;
    }
    // Not a widget: it is owned by the window and shows nothing.
    auto *dialog = new controls::CommonDialog(def, &form, *runtime.services().colorChooser);
    dialog->setObjectName(QString::fromLatin1(def.name));
    return nullptr;
}

void applyPointer(QWidget &widget, const core::ControlDef &def)
{
    switch (def.mousePointer) {
    case core::MousePointer::Default:
        return;
    case core::MousePointer::Arrow:
        widget.setCursor(Qt::ArrowCursor);
        return;
    case core::MousePointer::Hourglass:
        widget.setCursor(Qt::WaitCursor);
        return;
    case core::MousePointer::Custom:
        break;
    }
    const pictures::PicturePtr cursor = pictures::FilePictureLoader::read(QString::fromUtf8(def.mouseIcon));
    const pictures::Picture::Entry &entry = cursor->natural();
    widget.setCursor(QCursor(QPixmap::fromImage(entry.image), entry.hotSpot.x(), entry.hotSpot.y()));
}

} // namespace

void FormBuilder::build(QWidget &form, core::Runtime &runtime, std::span<const core::ControlDef> controls)
{
    AccessibleControls::install(); // before the first control is asked for its interface
    // The controls of the default font inherit it from the window. Set on each, it would
    // reach it as a change, and a drop-down list lays out its whole pop-up for every change
    // of its font, while it is closed.
    form.setFont(resolveFont(core::FontDef{}));
    std::vector<std::pair<int, QWidget *>> tabStops;
    std::vector<QWidget *> windowed;
    std::vector<QWidget *> lines;
    for (const core::ControlDef &def : controls) {
        QWidget *container = &form;
        if (def.container) {
            container = form.findChild<QWidget *>(QString::fromLatin1(def.container));
            if (!container)
                throw std::logic_error(std::string("container defined after its controls: ") + def.container);
        }
        QWidget *widget = create(def, *container, form, runtime);
        if (!widget)
            continue;
        widget->setObjectName(QString::fromLatin1(def.name));
        if (def.kind != core::ControlKind::Line)
            widget->setGeometry(base::twipsToPixels(def.left, def.top, def.width, def.height));
        if (def.font)
            widget->setFont(resolveFont(*def.font));
        if (*def.toolTip)
            widget->setToolTip(QString::fromUtf8(def.toolTip));
        if (*def.accessibleName)
            widget->setAccessibleName(QString::fromUtf8(def.accessibleName));
        else if (!*def.caption && *def.toolTip)
            widget->setAccessibleName(QString::fromUtf8(def.toolTip));
        applyPointer(*widget, def);
        widget->setVisible(def.visible);
        if (isWindowed(def.kind))
            windowed.push_back(widget);
        else if (def.kind == core::ControlKind::Line)
            lines.push_back(widget);
        if (def.tabIndex >= 0 && widget->focusPolicy() != Qt::NoFocus)
            tabStops.emplace_back(def.tabIndex, widget);
    }
    for (QWidget *widget : lines)
        widget->raise();
    for (QWidget *widget : windowed)
        widget->raise();
    std::stable_sort(tabStops.begin(), tabStops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
}

} // namespace forms
