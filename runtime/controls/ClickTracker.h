// SPDX-License-Identifier: MIT
// The mouse events of a control as the controls count them: Click when the left button is
// pressed and released inside, DblClick for the second press of a double click (whose release
// completes no click), MouseMove whenever the pointer moves over it.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace controls {

class ClickTracker final : public QObject {
public:
    struct Events {
        std::function<void()> click;
        std::function<void()> doubleClick; // none: the second press is a press of its own
        std::function<void()> mouseMove;
    };

    // Watches `control`'s own mouse events, and lives as long as it does.
    static void attach(QWidget *control, Events events);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClickTracker(QWidget *control, Events events);

    QWidget *control_;
    Events events_;
    bool pressed_ = false;
};

} // namespace controls
