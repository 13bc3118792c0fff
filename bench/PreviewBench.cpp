// SPDX-License-Identifier: MIT
// Choosing an icon, measured against its floor: a window of the same size that draws the same
// three previews and takes the same window icon, from images decoded before; and against one
// LoadPicture of the same file. The handler reads it five times, but bytes equal to the last
// ones are decoded once; the window draws three previews and takes a new window icon, and only
// the images those ask are decoded. Then stepping with the Down key
// through a folder of 1,000 icons, each step timed to the end of its drawing, against one
// frame at 60 Hz. Every icon differs from the others in its colours, as in a real folder,
// so that each choice decodes its file.
// Run it under X (Xvfb and openbox will do) to include the window icon's trip to the
// window system; without a display it runs on the offscreen platform.
#include "PreviewIcons.h"
#include "app/Application.h"
#include "app/StandardServices.h"
#include "browser/Form1.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"
#include "forms/WindowIconEngine.h"
#include "pictures/FilePictureLoader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#if ORVANTO_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

using namespace pictures;
using namespace core;
using namespace controls;

namespace {

constexpr int kSteppedIcons = 1000;
constexpr double kFrameMs = 1000.0 / 60.0;

// The six-image icon (16 to 64 px bitmaps and a 256 px PNG), its colours shifted a little
// for each `variant`, so that no two variants have the same bytes.
QByteArray sixImageIcon(int variant)
{
    std::vector<PreviewIcons::Entry> entries = PreviewIcons::sixImages();
    for (PreviewIcons::Entry &entry : entries)
        entry.color = QColor::fromRgb((entry.color.rgb() + quint32(variant) * 0x010305) | 0xFF000000);
    return PreviewIcons::ico(entries);
}

// The icons in two folders: one with two to switch between, one with a thousand to step through.
class Folders {
public:
    Folders()
    {
        QDir(root.path()).mkpath(QStringLiteral("two"));
        QDir(root.path()).mkpath(QStringLiteral("many"));
        ok = root.isValid() && PreviewIcons::write(two() + QStringLiteral("/a.ico"), sixImageIcon(0)) &&
             PreviewIcons::write(two() + QStringLiteral("/b.ico"), sixImageIcon(1));
        for (int i = 0; ok && i < kSteppedIcons; ++i)
            ok = PreviewIcons::write(many() + QStringLiteral("/icono%1.ico").arg(i, 4, 10, QLatin1Char('0')),
                                     sixImageIcon(i));
    }
    QString two() const { return root.filePath(QStringLiteral("two")); }
    QString many() const { return root.filePath(QStringLiteral("many")); }

    QTemporaryDir root;
    bool ok = false;
};

Folders &folders()
{
    static Folders f;
    return f;
}

// Counts the paints of a preview, to be sure each measured step drew it.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
    int paints = 0;
};

// The program with its standard services, its file list in `folder`.
struct Program {
    explicit Program(const QString &folder) : app(app::StandardServices::make())
    {
        app.start();
        main = app.runtime().forms().find<browser::Form1>();
        main->File1->setPath(folder);
        main->Image2->installEventFilter(&counter);
        QCoreApplication::processEvents();
    }
    app::Application app;
    browser::Form1 *main = nullptr;
    PaintCounter counter;
};

// The time this thread has run, to tell a slow step from one the machine preempted;
// 0 where the system does not keep it.
double threadCpuMs()
{
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
#else
    return 0;
#endif
}

// Processes events until the preview has been drawn again, where a user sees the step end.
// Qt may hold an update back for a few milliseconds, past one processEvents(); the wait
// ends after a second, so that a preview that is never drawn fails the check after the loop.
void untilDrawn(const PaintCounter &counter, int before)
{
    QCoreApplication::processEvents();
    if (counter.paints != before)
        return;
    QTimer tick; // wakes the wait below when nothing else comes
    tick.start(10);
    QElapsedTimer waited;
    waited.start();
    while (counter.paints == before && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void pressDown(QWidget *list)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
    QCoreApplication::sendEvent(list, &release);
}

// The floor's preview: draws an image given to it into its square, as the program's image
// control draws (stretched, smoothed where it reduces).
class FloorImage : public QWidget {
public:
    FloorImage(QWidget *parent, QRect place) : QWidget(parent) { setGeometry(place); }
    void show(const QImage &image)
    {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const qreal ratio = devicePixelRatioF();
        painter.setRenderHint(QPainter::SmoothPixmapTransform,
                              image_.width() > width() * ratio || image_.height() > height() * ratio);
        painter.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

// The floor of a choice: a window of the main window's size with the three previews where the
// main window has them, given the images the program draws there, and the window icon the
// program hands over, all made from pictures decoded before.
struct Floor {
    // The previews' squares, in pixels, as the main window places them (twips / 15).
    static constexpr QRect kNormal{24, 48, 33, 33}, kLarge{88, 40, 89, 89}, kReduced{32, 104, 17, 17};

    explicit Floor(const QSize &size)
    {
        window.resize(size);
        normal = new FloorImage(&window, kNormal);
        large = new FloorImage(&window, kLarge);
        reduced = new FloorImage(&window, kReduced);
        large->installEventFilter(&counter);
        window.show();
        window.activateWindow();
        QCoreApplication::processEvents();
    }

    // What one picture shows: the three images and the window icon, ready.
    struct Shown {
        QImage normal, reduced;
        QIcon icon;
    };
    static Shown of(const pictures::Picture &picture)
    {
        QList<QPixmap> pixmaps;
        for (const QImage &image : picture.iconImages(128))
            pixmaps.push_back(QPixmap::fromImage(image));
        return {picture.nearestForSquare(kNormal.width()).image, picture.nearestForSquare(kReduced.width()).image,
                QIcon(new forms::WindowIconEngine(pixmaps))};
    }

    void show(const Shown &shown)
    {
        normal->show(shown.normal);
        large->show(shown.normal); // "2.7 x" enlarges what "Normal" draws
        reduced->show(shown.reduced);
        window.setWindowIcon(shown.icon);
    }

    QWidget window;
    FloorImage *normal, *large, *reduced;
    PaintCounter counter;
};

void BM_LoadPictureFloor(benchmark::State &state)
{
    if (!folders().ok)
        return state.SkipWithError("test icons could not be written");
    Runtime runtime(app::Application::info(), app::StandardServices::make());
    // Two icons in turn, so that every read is decoded.
    const QString paths[] = {folders().two() + QStringLiteral("/a.ico"), folders().two() + QStringLiteral("/b.ico")};
    // Held until the next read replaces it, as a preview holds its picture.
    PicturePtr held;
    int which = 0;
    for (auto _ : state) {
        held = runtime.LoadPicture(paths[which]);
        which = 1 - which;
        benchmark::DoNotOptimize(held.get());
    }
}

void BM_File1Click(benchmark::State &state)
{
    if (!folders().ok)
        return state.SkipWithError("test icons could not be written");
    Program program(folders().two());
    program.counter.paints = 0;
    int row = 0;
    // The handler's part of each choice apart from the drawing after it, which waits for the
    // X server (and so for the window manager's reading of the new icon and title).
    double handlerMs = 0, handlerCpuMs = 0, cpuMs = 0;
    for (auto _ : state) {
        const int before = program.counter.paints;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        program.main->File1->setListIndex(row); // raises Click, so File1_Click runs
        handlerCpuMs += threadCpuMs() - cpuStart;
        handlerMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        row = 1 - row;
        untilDrawn(program.counter, before);
        cpuMs += threadCpuMs() - cpuStart;
    }
    if (program.counter.paints < int(state.iterations()))
        state.SkipWithError("the previews were not drawn at every choice");
    const double choices = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["handler_us"] = handlerMs * 1e3 / choices;
    state.counters["handler_cpu_us"] = handlerCpuMs * 1e3 / choices;
    state.counters["cpu_us"] = cpuMs * 1e3 / choices;
}

// The floor of a choice: the same three previews drawn and the same window icon set, from images
// decoded before, timed as a choice is, to the end of the drawing.
void BM_File1ClickFloor(benchmark::State &state)
{
    if (!folders().ok)
        return state.SkipWithError("test icons could not be written");
    const Floor::Shown shown[] = {
        Floor::of(*pictures::FilePictureLoader::read(folders().two() + QStringLiteral("/a.ico"))),
        Floor::of(*pictures::FilePictureLoader::read(folders().two() + QStringLiteral("/b.ico")))};
    QSize size;
    {
        Program program(folders().two()); // the main window's own size, at this scale
        size = program.main->size();
    }
    Floor floor(size);
    floor.counter.paints = 0;
    int which = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        const int before = floor.counter.paints;
        const double cpuStart = threadCpuMs();
        floor.show(shown[which]);
        which = 1 - which;
        untilDrawn(floor.counter, before);
        cpuMs += threadCpuMs() - cpuStart;
    }
    if (floor.counter.paints < int(state.iterations()))
        state.SkipWithError("the floor's previews were not drawn at every choice");
    state.counters["cpu_us"] = cpuMs * 1e3 / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_DownKeyThroughAThousandIcons(benchmark::State &state)
{
    if (!folders().ok)
        return state.SkipWithError("test icons could not be written");
    Program program(folders().many());
    FileListBox *list = program.main->File1;
    if (list->ListCount() != kSteppedIcons)
        return state.SkipWithError("the list does not hold the thousand icons");
    std::vector<double> steps, cpuSteps;
    steps.reserve(kSteppedIcons);
    cpuSteps.reserve(kSteppedIcons);
    for (auto _ : state) {
        steps.clear();
        cpuSteps.clear();
        list->setListIndex(0);
        QCoreApplication::processEvents();
        program.counter.paints = 0;
        for (int i = 1; i < kSteppedIcons; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = threadCpuMs();
            const int before = program.counter.paints;
            pressDown(list);
            untilDrawn(program.counter, before);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            steps.push_back(took.count());
            cpuSteps.push_back(threadCpuMs() - cpuStart);
        }
    }
    if (list->ListIndex() != kSteppedIcons - 1)
        return state.SkipWithError("the Down key did not reach the last icon");
    if (program.counter.paints < kSteppedIcons - 1)
        return state.SkipWithError("the previews were not drawn at every step");
    std::sort(steps.begin(), steps.end());
    const double median = steps[steps.size() / 2];
    const double worst = steps.back();
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["worst_per_frame"] = worst / kFrameMs;
    state.counters["worst_cpu_ms"] = *std::max_element(cpuSteps.begin(), cpuSteps.end());
}

// Waits until the X server has handled every request sent so far (one round trip); does
// nothing off X.
void untilTheServerHasIt()
{
#if ORVANTO_HAVE_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

// A part of a choice, apart: the new window icon, handed to the window system. Each one is
// timed until the X server has taken it: without that wait the loop would run ahead of the
// server and of the window manager reading each icon back, and the next benchmark would pay.
void BM_WindowIconAlone(benchmark::State &state)
{
    if (!folders().ok)
        return state.SkipWithError("test icons could not be written");
    Program program(folders().two());
    Runtime &runtime = program.app.runtime();
    const PicturePtr pictures[] = {runtime.LoadPicture(folders().two() + QStringLiteral("/a.ico")),
                                   runtime.LoadPicture(folders().two() + QStringLiteral("/b.ico"))};
    int which = 0;
    for (auto _ : state) {
        program.main->setIcon(pictures[which]);
        which = 1 - which;
        QCoreApplication::processEvents();
        untilTheServerHasIt();
    }
}

} // namespace

BENCHMARK(BM_LoadPictureFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_File1Click)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_File1ClickFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowIconAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DownKeyThroughAThousandIcons)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
