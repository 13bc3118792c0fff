// SPDX-License-Identifier: MIT
// What the surfaces that take the mouse as the classic controls do share (a window, a label,
// an image, a picture box): their Click, DblClick and MouseMove, raised by one tracker.
#pragma once

#include "ClickTracker.h"

class QWidget;

namespace controls {

class Clickable {
public:
    // The surface's mouse events, connected to as `connect(Label1->mouse(), &ClickTracker::Click, ...)`.
    ClickTracker *mouse() const noexcept { return mouse_; }

protected:
    // `surface` is the widget itself, whose child the tracker is.
    explicit Clickable(QWidget *surface) : mouse_(new ClickTracker(surface)) {}
    ~Clickable() = default;
    Clickable(const Clickable &) = delete;
    Clickable &operator=(const Clickable &) = delete;

private:
    ClickTracker *const mouse_;
};

} // namespace controls
