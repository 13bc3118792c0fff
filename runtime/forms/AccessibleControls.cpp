// SPDX-License-Identifier: MIT
// What a screen reader is told about the runtime's own controls.
#include "AccessibleControls.h"

#include "Form.h"
#include "controls/Image.h"
#include "controls/Line.h"
#include "controls/PictureBox.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace forms {

namespace {

// Asked once for each class in an object's ancestry, most derived first: the runtime's
// classes answer, and every other class goes on to Qt's own interfaces.
QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const auto is = [&](const QMetaObject &meta) { return className == QLatin1String(meta.className()); };
    if (is(Image::staticMetaObject) || is(PictureBox::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (is(Line::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (is(Form::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void AccessibleControls::install()
{
    QAccessible::installFactory(interfaceFor); // Qt keeps one entry per factory
}

} // namespace forms
