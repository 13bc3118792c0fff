// SPDX-License-Identifier: MIT
// The base of every window: built from its definition, with the classic lifecycle.
#include "Form.h"

#include "FormBuilder.h"
#include "WindowIconEngine.h"
#include "base/Twips.h"
#include "controls/PaletteColor.h"
#include "pictures/FilePictureLoader.h"
#include "windowing/NativeWindow.h"
#include "windowing/WindowStateKeeper.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace forms {

namespace {
Qt::WindowFlags flagsFor(const core::FormSettings &s)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (s.controlBox) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (s.border == core::BorderStyle::Sizable) {
            if (s.minButton)
                flags |= Qt::WindowMinimizeButtonHint;
            if (s.maxButton)
                flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    return flags;
}

// Title bars, task bars and window switchers draw a window icon at 16 to 64 px, twice that
// on a scale-2 screen: larger images would only make the trip to the window system, which
// reads them back (a 256 px image alone is 256 KB), at every new icon.
constexpr int kLargestWindowIconSide = 128;

// For each size of the picture's images up to that, the image the previews draw at that size
// (the deepest of that size, then the first listed), so that a task bar shows what the previews
// show; a picture with none that small gives its smallest, scaled smoothly down to that size, as
// a window system would scale it. Only those images are decoded.
QIcon windowIconOf(const pictures::Picture &picture)
{
    QList<QPixmap> pixmaps;
    for (const QImage &image : picture.iconImages(kLargestWindowIconSide))
        pixmaps.push_back(QPixmap::fromImage(image));
    return QIcon(new WindowIconEngine(pixmaps)); // the icon owns its engine
}
} // namespace

Form::Form(core::Runtime &runtime, const char *name, const core::FormDefinition &definition)
    : QWidget(nullptr, flagsFor(definition.settings)), Clickable(this), runtime_(runtime), definition_(definition),
      backColor_(definition.settings.backColor)
{
    const core::FormSettings &s = definition.settings;
    setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false); // the program ends only through End (see Runtime)
    setWindowTitle(QString::fromUtf8(s.caption));
    const QSize client = base::twipsToPixels(QSize(s.clientWidth, s.clientHeight));
    if (s.border == core::BorderStyle::FixedDialog)
        setFixedSize(client);
    else
        resize(client);
    if (s.startUpPosition == core::StartUpPosition::Manual)
        move(base::twipsToPixels(s.left), base::twipsToPixels(s.top));
    setAutoFillBackground(true);
    setBackColor(backColor_);
    if (*s.icon)
        setIcon(pictures::FilePictureLoader::read(QString::fromUtf8(s.icon)));
    FormBuilder::build(*this, runtime_, definition.controls);
    if (!s.showInTaskbar)
        windowing::NativeWindow::skipTaskbar(*this);
    // Asking for no maximise button is not enough under every window manager (openbox
    // maximises all the same, from the title bar or a command): a maximise is taken back.
    if (!s.maxButton)
        new windowing::WindowStateKeeper(*this, Qt::WindowMaximized | Qt::WindowFullScreen);
}

Form::~Form() = default;

void Form::load()
{
    Form_Load();
}

void Form::Show()
{
    if (!shownOnce_)
        placeOnFirstShow();
    // The window manager drops the window's states when it is hidden: they go with it
    // again each time it is shown, and are asked for once it is.
    const bool skipTaskbar = !isVisible() && !definition_.settings.showInTaskbar;
    if (skipTaskbar)
        windowing::NativeWindow::skipTaskbar(*this);
    show();
    if (skipTaskbar)
        windowing::NativeWindow::skipTaskbar(*this);
    // A window the user minimised (window managers may allow it despite the hints) comes back.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    if (!shownOnce_) {
        shownOnce_ = true;
        focusFirstTabStop();
    }
}

void Form::Hide()
{
    hide();
}

QString Form::Caption() const
{
    return windowTitle();
}

void Form::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void Form::setBackColor(base::ColorValue color)
{
    backColor_ = color;
    controls::PaletteColor::set(*this, QPalette::Window, color);
}

void Form::setIcon(const pictures::PicturePtr &picture)
{
    if (!picture || picture->kind() != pictures::Picture::Kind::Icon)
        throw base::RuntimeError(base::ErrorNumber::InvalidPicture);
    icon_ = picture;
    setWindowIcon(windowIconOf(*picture));
}

namespace {
// A frame at least as large as the title bars and borders window managers draw, for a window
// placed before the program has one framed to learn from.
constexpr QMargins kFrameAllowance(8, 40, 8, 8);

// The frame the window manager will put round a window: the one it put round a window of the
// program already shown, or else the allowance.
QMargins expectedFrame()
{
    for (const QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && !window->frameMargins().isNull())
            return window->frameMargins();
    }
    return kFrameAllowance;
}

// The least shift that brings [start, start + length) within [low, high); what is longer
// than that keeps its start at low.
int shiftInto(int start, int length, int low, int high)
{
    int shift = std::min(0, high - (start + length));
    if (start + shift < low)
        shift = low - start;
    return shift;
}
} // namespace

void Form::placeOnFirstShow()
{
    const core::StartUpPosition position = definition_.settings.startUpPosition;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (position == core::StartUpPosition::WindowsDefault || !primary)
        return; // the window manager places it
    if (position == core::StartUpPosition::CenterScreen)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), primary->availableGeometry()));
    // A stored place, or the centre of a small screen, may put part of the window off the
    // screen (a place stored for scale 1 runs past the edge at scale 2): the window is moved
    // in as little as it takes, frame and all, and keeps its size. A window moved before it
    // is created has its frame's corner there; otherwise the place is its client area's.
    const bool frameCorner = position == core::StartUpPosition::Manual && !testAttribute(Qt::WA_WState_Created);
    const QMargins frame = expectedFrame();
    const QRect framed = frameCorner ? QRect(pos(), size().grownBy(frame)) : geometry().marginsAdded(frame);
    const QScreen *screen = QGuiApplication::screenAt(framed.center());
    const QRect area = (screen ? screen : primary)->availableGeometry();
    const QPoint shift(shiftInto(framed.x(), framed.width(), area.x(), area.x() + area.width()),
                       shiftInto(framed.y(), framed.height(), area.y(), area.y() + area.height()));
    if (shift.isNull())
        return;
    if (frameCorner)
        move(pos() + shift);
    else
        setGeometry(geometry().translated(shift));
}

void Form::focusFirstTabStop()
{
    QWidget *first = nullptr;
    int firstIndex = 0;
    for (const core::ControlDef &def : definition_.controls) {
        if (def.tabIndex < 0 || (first && def.tabIndex >= firstIndex))
            continue;
        QWidget *w = findChild<QWidget *>(QString::fromLatin1(def.name));
        if (w && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            first = w;
            firstIndex = def.tabIndex;
        }
    }
    if (first)
        first->setFocus(Qt::TabFocusReason);
}

void Form::closeEvent(QCloseEvent *event)
{
    if (runtime_.isEnding()) {
        event->accept();
        return;
    }
    if (runtime_.forms().isStartup(*this)) {
        // Closing the start-up window in any way ends the program, as End does.
        event->accept();
        runtime_.endProgram();
        return;
    }
    bool cancel = false;
    handle([&] { Form_QueryUnload(cancel, UnloadMode::UserClose); });
    if (cancel || runtime_.isEnding()) {
        event->ignore();
        return;
    }
    event->accept();
    runtime_.forms().unload(*this);
}

} // namespace forms
