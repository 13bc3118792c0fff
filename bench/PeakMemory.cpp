// SPDX-License-Identifier: MIT
// The memory a hostile file costs the program when it is chosen: for each file the tests make,
// and for its clean twin, the rise of the process's peak resident size while the file list
// chooses it and the windows draw it, from a small sound icon chosen just before; against the
// bound of the file's size, twice the pixels shown (four bytes each) and 16 MiB. Large blocks
// are given back to the system when freed (a fixed threshold for mapping them, and a trim
// before each choice), so that what the choice allocates shows in the resident size.
// Linux only (it reads /proc/self/status and resets the peak through /proc/self/clear_refs).
// Usage: orvanto_bench_memory [NAME-FILTER]
#include "HostileIcons.h"
#include "PreviewIcons.h"
#include "ShownImages.h"
#include "app/Application.h"
#include "app/StandardServices.h"
#include "browser/Form1.h"
#include "controls/FileListBox.h"
#include "controls/Image.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

using testing_support::HostileIcons;

namespace {

// A line of /proc/self/status, in bytes.
qint64 statusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string want = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(want, 0) == 0)
            return std::stoll(line.substr(want.size())) * 1024; // in kB
    }
    return -1;
}

bool resetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    return bool(refs);
}

// Runs the event loop for a while, so that everything a choice makes the windows do is done.
void settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Measured {
    qint64 rise = 0;
    qint64 pixels = 0; // shown, distinct images once
    bool shown = false;
};

// Chooses the small icon, then the file, in a folder of their own; the peak's rise while the
// file is chosen and drawn.
Measured choose(app::Application &app, const QString &folder)
{
    browser::Form1 *main = app.runtime().forms().find<browser::Form1>();
    main->File1->setPath(folder);
    main->File1->setListIndex(0);
    settle();
    const pictures::PicturePtr before = main->Image1->picture();
    malloc_trim(0);
    const qint64 resident = statusBytes("VmRSS");
    resetPeak();
    main->File1->setListIndex(1);
    settle();
    Measured m;
    m.rise = statusBytes("VmHWM") - resident;
    const pictures::PicturePtr after = main->Image1->picture();
    m.shown = after && after != before;
    if (m.shown)
        m.pixels = ShownImages::pixels(ShownImages::atScale(*after, 1));
    return m;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    mallopt(M_MMAP_THRESHOLD, 128 * 1024); // not raised as blocks are freed
    QApplication qt(argc, argv);
    const QString filter = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir root;
    const QByteArray small = PreviewIcons::ico({{16, Qt::blue}, {32, Qt::blue}});
    app::Application app(app::StandardServices::make());
    app.start();
    if (!resetPeak()) {
        std::fprintf(stderr, "cannot reset the peak resident size (/proc/self/clear_refs)\n");
        return 1;
    }
    std::printf("%-28s %6s %10s %10s %10s %10s  %s\n", "file", "", "MiB", "pixels", "rise MiB", "bound MiB", "");
    bool within = true;
    int n = 0;
    for (const HostileIcons::File &file : HostileIcons::all(HostileIcons::Size::Full)) {
        if (!filter.isEmpty() && !QString::fromStdString(file.name).contains(filter))
            continue;
        for (const bool twin : {false, true}) {
            const QByteArray &bytes = twin ? file.clean : file.bytes;
            const QString folder = root.filePath(QString::number(n++));
            QDir().mkpath(folder);
            if (!PreviewIcons::write(folder + QStringLiteral("/a.ico"), small) ||
                !PreviewIcons::write(folder + QStringLiteral("/b.ico"), bytes)) {
                std::fprintf(stderr, "cannot write the files\n");
                return 1;
            }
            const Measured m = choose(app, folder);
            const qint64 bound = bytes.size() + qint64{8} * m.pixels + (qint64{16} << 20);
            const bool fits = m.rise <= bound;
            within = within && fits;
            std::printf("%-28s %6s %10.1f %10lld %10.1f %10.1f  %s%s\n", file.name.c_str(), twin ? "twin" : "",
                        double(bytes.size()) / (1 << 20), static_cast<long long>(m.pixels), double(m.rise) / (1 << 20),
                        double(bound) / (1 << 20), m.shown ? "shown" : "refused", fits ? "" : "   OVER THE BOUND");
            std::fflush(stdout);
            QFile::remove(folder + QStringLiteral("/b.ico"));
        }
    }
    return within ? 0 : 1;
}
