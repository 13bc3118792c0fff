// SPDX-License-Identifier: MIT
// The busy cursor while a list fills, shown only once the fill has taken a while.
#include "BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

#if ORVANTO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace controls {

namespace {
constexpr qint64 kPatienceMs = 50;
BusyCursor *innermost = nullptr; // the event loop's one thread fills the lists
} // namespace

BusyCursor::BusyCursor() : outer_(innermost)
{
    clock_.start();
    innermost = this;
}

BusyCursor::~BusyCursor()
{
    innermost = outer_;
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

void BusyCursor::tick()
{
    BusyCursor *busy = innermost;
    if (!busy || busy->shown_ || busy->clock_.elapsed() < kPatienceMs || !qGuiApp)
        return;
    busy->shown_ = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
#if ORVANTO_HAVE_XCB
    // The event loop is held until the fill ends: send the cursor change now.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (connection && QGuiApplication::platformName() == QLatin1String("xcb"))
        xcb_flush(connection);
#endif
}

} // namespace controls
