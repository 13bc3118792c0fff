// SPDX-License-Identifier: MIT
// A double click is two presses in one window with nothing between them.
#include "DoubleClickGuard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace core {

DoubleClickGuard::DoubleClickGuard(QObject *parent) : QObject(parent) {}

bool DoubleClickGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (!watched->isWidgetType() || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
                                     type != QEvent::MouseButtonRelease && type != QEvent::KeyPress))
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    // Widgets see a double click as press, release, double click, release: the double
    // click stands for the second press.
    switch (type) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (window != pressedIn_ && endsDoubleClick(*press)) {
            swallowRelease_ = true;
            return true;
        }
        pressedIn_ = window;
        interrupted_ = false;
        swallowRelease_ = false;
        lastPress_ = {press->timestamp(), press->globalPosition(), press->button()};
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        if (window != pressedIn_) {
            swallowRelease_ = true;
            return true;
        }
        if (!interrupted_)
            return false;
        // A press of its own, as the user meant it.
        const auto *dbl = static_cast<QMouseEvent *>(event);
        QMouseEvent press(QEvent::MouseButtonPress, dbl->position(), dbl->scenePosition(), dbl->globalPosition(),
                          dbl->button(), dbl->buttons(), dbl->modifiers(), dbl->pointingDevice());
        QCoreApplication::sendEvent(watched, &press);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (swallowRelease_) {
            swallowRelease_ = false;
            return true;
        }
        break;
    default:
        break;
    }
    if (window != pressedIn_)
        interrupted_ = true;
    return false;
}

// Newer toolkits report the second press of a double click that lands in another window as a
// plain press: it is known by its time, place and button, measured from the last press, whose
// window may be gone (a dialog closed by the first click).
bool DoubleClickGuard::endsDoubleClick(const QMouseEvent &press) const
{
    if (press.button() != lastPress_.button || lastPress_.timestamp == 0 || press.timestamp() < lastPress_.timestamp)
        return false;
    const QStyleHints *hints = QGuiApplication::styleHints();
    const QPointF moved = press.globalPosition() - lastPress_.at;
    return press.timestamp() - lastPress_.timestamp <= quint64(hints->mouseDoubleClickInterval()) &&
           moved.manhattanLength() <= hints->mouseDoubleClickDistance();
}

} // namespace core
