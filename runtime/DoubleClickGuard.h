// SPDX-License-Identifier: MIT
// The second press of a double click belongs to the window of the first. Where a window
// has opened under the pointer between the two presses (a dialog opened by the first
// click), the second press is no click in it: neither it nor its release reach it.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace forms {

class DoubleClickGuard final : public QObject {
    Q_OBJECT

public:
    explicit DoubleClickGuard(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> pressedIn_; // the window of the last press
    bool swallowRelease_ = false;
};

} // namespace forms
