// SPDX-License-Identifier: MIT
// The lists on a folder of 100,000 entries, 10,000 of them icons: filling the file list
// against the floor of a bare directory read with the same filter, and every step a user
// can take there, each of which must stay well under 100 ms.
#include "controls/DirListBox.h"
#include "controls/FileListBox.h"
#include "core/Runtime.h"
#include "files/MountedVolumeSource.h"
#include "services/Services.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEntries = 100'000;
constexpr int kIcons = 10'000;

// The folder, made once for the whole run: every tenth entry an icon, in three cases.
QString bigFolder()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        const char *endings[] = {".ico", ".ICO", ".Ico"};
        for (int i = 0; i < kEntries; ++i) {
            const std::string name = dir.path().toStdString() + "/entry" + std::to_string(i) +
                                     (i % (kEntries / kIcons) == 0 ? endings[i % 3] : ".png");
            const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0)
                ::close(fd);
        }
        for (int i = 0; i < 20; ++i)
            QDir(dir.path()).mkdir(QStringLiteral("carpeta%1").arg(i));
        made = true;
    }
    return dir.path();
}

bool endsWithIco(const char *name, std::size_t length)
{
    if (length < 4)
        return false;
    const char *tail = name + length - 4;
    return tail[0] == '.' && (tail[1] | 0x20) == 'i' && (tail[2] | 0x20) == 'c' && (tail[3] | 0x20) == 'o';
}

// The floor: readdir, the same filter (visible ordinary files ending in .ico in any
// case), the names kept. No sorting, no text conversion, no list.
void BM_Floor_BareDirectoryRead(benchmark::State &state)
{
    const QByteArray path = bigFolder().toUtf8();
    const char *folder = path.constData();
    for (auto _ : state) {
        std::vector<std::string> names;
        DIR *dir = ::opendir(folder);
        while (const dirent *entry = ::readdir(dir)) {
            const std::size_t length = std::strlen(entry->d_name);
            if (entry->d_name[0] != '.' && entry->d_type == DT_REG && endsWithIco(entry->d_name, length))
                names.emplace_back(entry->d_name, length);
        }
        ::closedir(dir);
        if (names.size() != std::size_t(kIcons))
            state.SkipWithError("the folder does not hold the icons it should");
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_Floor_BareDirectoryRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);

const core::ControlDef kFileDef{.name = "File1", .kind = core::ControlKind::FileListBox, .pattern = "*.ico ; *.ICO"};
const core::ControlDef kDirDef{.name = "Dir1", .kind = core::ControlKind::DirListBox};

// A runtime for the lists, with the drives of this machine.
core::Runtime &runtime()
{
    static core::Runtime r = [] {
        services::Services services;
        services.volumes = std::make_unique<files::MountedVolumeSource>();
        return core::Runtime(core::AppInfo{.Title = QStringLiteral("Orvanto")}, std::move(services));
    }();
    return r;
}

// Setting File1.Path: read, filter, sort and hand the names to the list.
void BM_FileList_SetPath(benchmark::State &state)
{
    QWidget window;
    controls::FileListBox list(kFileDef, &window, runtime());
    for (auto _ : state) {
        list.setPath(bigFolder());
        if (list.ListCount() != kIcons)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_FileList_SetPath)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same, with the shown list laid out and drawn again, as the user sees it.
void BM_FileList_SetPathAndDraw(benchmark::State &state)
{
    QWidget window;
    auto *list = new controls::FileListBox(kFileDef, &window, runtime());
    list->setGeometry(0, 0, 129, 97);
    window.show();
    for (auto _ : state) {
        list->setPath(bigFolder());
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_FileList_SetPathAndDraw)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A key in the file list of 10,000 icons: the selection moves and Click is raised.
void BM_FileList_KeyDown(benchmark::State &state)
{
    QWidget window;
    auto *list = new controls::FileListBox(kFileDef, &window, runtime());
    list->setGeometry(0, 0, 129, 97);
    list->setPath(bigFolder());
    window.show();
    list->setFocus();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &press);
        QCoreApplication::sendEvent(list, &release);
        benchmark::DoNotOptimize(window.grab());
        if (list->ListIndex() == kIcons - 1)
            list->setListIndex(0);
    }
}
BENCHMARK(BM_FileList_KeyDown)->Unit(benchmark::kMillisecond);

// Opening the big folder in the folder list: every entry is read to find its subfolders.
void BM_FolderList_Open(benchmark::State &state)
{
    QWidget window;
    controls::DirListBox list(kDirDef, &window, runtime());
    for (auto _ : state) {
        list.setPath(bigFolder());
        list.setPath(QStringLiteral(".."));
    }
}
BENCHMARK(BM_FolderList_Open)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bigFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
