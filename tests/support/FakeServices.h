// SPDX-License-Identifier: MIT
// Fakes for every runtime service with an outside effect: they record what they were
// asked and answer as the test tells them.
#pragma once

#include "services/MemoryRegistry.h"
#include "services/Services.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

struct ShownMessage {
    QString prompt;
    QString title;
};

class FakeMessageBox final : public services::MessageBoxService {
public:
    void show(const QString &prompt, const QString &title) override { shown.push_back({prompt, title}); }
    std::vector<ShownMessage> shown;
};

class FakeProgramExit final : public services::ProgramExit {
public:
    void exit(int status) override { statuses.push_back(status); }
    std::vector<int> statuses;
};

class FakeProgramStarter final : public services::ProgramStarter {
public:
    qint64 start(const QString &programPath, int windowStyle) override;
    QStringList started;
    std::vector<int> windowStyles;
    bool fail = false; // throw as a program that cannot start
};

class FakeFileSearch final : public files::FileSearch {
public:
    QString Dir(const QString &path) override;
    QStringList asked;
    QStringList existing; // full paths of the files that "exist"
    bool fail = false;    // throw as a path the system refuses
};

class FakeColorChooser final : public services::ColorChooser {
public:
    std::optional<base::ColorValue> choose(QWidget *owner, base::ColorValue current) override;
    // One answer a call: a colour for OK, nullopt for Cancel. Cancel when none is left.
    std::deque<std::optional<base::ColorValue>> answers;
    std::vector<base::ColorValue> offered;
    std::vector<QWidget *> owners;
};

class FakeUrlOpener final : public services::UrlOpener {
public:
    bool open(const QString &address) override
    {
        opened.push_back(address);
        return succeed;
    }
    QStringList opened;
    bool succeed = true;
};

// Wraps the real file loader and counts the reads.
class CountingPictureLoader final : public pictures::PictureLoader {
public:
    pictures::PicturePtr load(const QString &path) override;
    QStringList loaded;
};

// Drives as the test sets them up; every drive is ready unless named in `notReady`. As the
// system's own source, it knows that a drive has left (taken out: no longer in `listed`) only
// from what it read: a drive that an earlier volumes() listed and the last one did not.
class FakeVolumeSource final : public files::VolumeSource {
public:
    FakeVolumeSource();
    std::vector<files::Volume> volumes() override;
    bool isReady(const files::Volume &volume) override
    {
        asked.push_back(volume.name);
        return !notReady.contains(volume.name);
    }
    bool hasLeft(const QString &name) override { return listedBefore_.contains(name) && !listedLast_.contains(name); }
    std::vector<files::Volume> listed; // the root file system "/" to begin with
    QStringList notReady;
    QStringList asked;

private:
    QStringList listedBefore_;
    QStringList listedLast_;
};

// The fakes, owned by the runtime once handed over; the pointers stay valid while it lives.
struct FakeServices {
    FakeServices();
    services::Services take();

    FakeMessageBox *messageBox;
    FakeProgramExit *programExit;
    FakeProgramStarter *programStarter;
    FakeFileSearch *fileSearch;
    FakeColorChooser *colorChooser;
    FakeUrlOpener *urlOpener;
    CountingPictureLoader *pictureLoader;
    services::MemoryRegistry *registry; // empty until the test fills it
    FakeVolumeSource *volumes;

private:
    services::Services services_;
};

} // namespace testing_support
