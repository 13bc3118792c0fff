// SPDX-License-Identifier: MIT
// What a screen reader is told about the runtime's own controls.
#include "AccessibleControls.h"

#include "AccessibleClickable.h"
#include "AccessibleDriveList.h"
#include "AccessibleEntryList.h"
#include "Form.h"
#include "controls/Clickable.h"
#include "controls/DriveListBox.h"
#include "controls/EntryListView.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/Line.h"
#include "controls/PictureBox.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <utility>

namespace forms {

namespace {

// A surface that takes the mouse: what only a click would do is offered as an action where a
// handler takes the click.
QAccessibleInterface *clickable(QWidget *widget, QAccessible::Role role, const controls::Clickable *surface,
                                QString address = {})
{
    return new AccessibleClickable(
        widget, role, [surface] { return surface->mouse()->reactsToClick(); },
        [surface] { emit surface->mouse()->Click(); }, std::move(address));
}

// Asked once for each class in an object's ancestry, most derived first: the runtime's
// classes answer, and every other class goes on to Qt's own interfaces.
QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const auto is = [&](const QMetaObject &meta) { return className == QLatin1String(meta.className()); };
    if (is(controls::Image::staticMetaObject))
        return clickable(widget, QAccessible::Graphic, static_cast<controls::Image *>(widget));
    if (is(controls::PictureBox::staticMetaObject))
        return clickable(widget, QAccessible::Graphic, static_cast<controls::PictureBox *>(widget));
    if (is(controls::Label::staticMetaObject)) {
        // Read by its text; out of sight while covered (the count beneath the sample-icon panel).
        auto *label = static_cast<controls::Label *>(widget);
        return clickable(widget, QAccessible::StaticText, label, label->linkAddress());
    }
    if (is(controls::Line::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (is(Form::staticMetaObject)) {
        auto *form = static_cast<Form *>(widget);
        const bool dialog = form->definition().settings.border == core::BorderStyle::FixedDialog;
        return clickable(widget, dialog ? QAccessible::Dialog : QAccessible::Window, form);
    }
    if (is(controls::EntryListView::staticMetaObject))
        return new AccessibleEntryList(static_cast<controls::EntryListView *>(widget));
    if (is(controls::DriveListBox::staticMetaObject))
        return new AccessibleDriveList(static_cast<controls::DriveListBox *>(widget));
    return nullptr;
}

} // namespace

void AccessibleControls::install()
{
    QAccessible::installFactory(interfaceFor); // Qt keeps one entry per factory
}

} // namespace forms
