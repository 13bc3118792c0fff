// SPDX-License-Identifier: MIT
// The busy cursor while a list fills, shown only once the fill has taken a while.
#pragma once

#include <QElapsedTimer>

namespace controls {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // Called now and then by long work (a folder read reports its progress here): shows the
    // busy cursor once the innermost fill under way has run longer than a user waits without
    // a sign.
    static void tick();

private:
    QElapsedTimer clock_;
    BusyCursor *outer_;
    bool shown_ = false;
};

} // namespace controls
