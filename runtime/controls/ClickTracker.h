// SPDX-License-Identifier: MIT
// The mouse events of a control as the controls count them: Click when the left button is
// pressed and released inside, DblClick for the second press of a double click (whose release
// completes no click), MouseMove whenever the pointer moves over it.
#pragma once

#include <QObject>

class QWidget;

namespace controls {

class ClickTracker final : public QObject {
    Q_OBJECT

public:
    // Watches `control`'s own mouse events, moves included, and lives as long as it does.
    explicit ClickTracker(QWidget *control);

    // Whether anything handles Click: then a screen reader offers the click as an action.
    bool reactsToClick() const;

signals:
    void Click();
    // The second press of a double click, which raises no second Click.
    void DblClick();
    void MouseMove();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *control_;
    bool pressed_ = false;
};

} // namespace controls
