// SPDX-License-Identifier: MIT
// Fakes for every runtime service with an outside effect.
#include "FakeServices.h"

#include "base/RuntimeError.h"
#include "pictures/FilePictureLoader.h"

#include <QFileInfo>

namespace testing_support {

qint64 FakeProgramStarter::start(const QString &programPath, int windowStyle)
{
    if (fail || programPath.isEmpty())
        throw base::RuntimeError(base::ErrorNumber::FileNotFound, programPath);
    started.push_back(programPath);
    windowStyles.push_back(windowStyle);
    return 4242;
}

QString FakeFileSearch::Dir(const QString &path)
{
    asked.push_back(path);
    if (fail)
        throw base::RuntimeError(base::ErrorNumber::DeviceUnavailable, path);
    return existing.contains(path) ? QFileInfo(path).fileName() : QString();
}

std::optional<base::ColorValue> FakeColorChooser::choose(QWidget *owner, base::ColorValue current)
{
    offered.push_back(current);
    owners.push_back(owner);
    if (answers.empty())
        return std::nullopt;
    const auto answer = answers.front();
    answers.pop_front();
    return answer;
}

pictures::PicturePtr CountingPictureLoader::load(const QString &path)
{
    loaded.push_back(path);
    return pictures::FilePictureLoader::read(path);
}

FakeVolumeSource::FakeVolumeSource() : listed{files::Volume{.name = QStringLiteral("/"), .root = QStringLiteral("/")}}
{}

std::vector<files::Volume> FakeVolumeSource::volumes()
{
    listedLast_.clear();
    for (const files::Volume &volume : listed) {
        listedLast_ << volume.name;
        if (!listedBefore_.contains(volume.name))
            listedBefore_ << volume.name;
    }
    return listed;
}

FakeServices::FakeServices()
{
    auto mb = std::make_unique<FakeMessageBox>();
    auto pe = std::make_unique<FakeProgramExit>();
    auto ps = std::make_unique<FakeProgramStarter>();
    auto fs = std::make_unique<FakeFileSearch>();
    auto cc = std::make_unique<FakeColorChooser>();
    auto uo = std::make_unique<FakeUrlOpener>();
    auto pl = std::make_unique<CountingPictureLoader>();
    auto rg = std::make_unique<services::MemoryRegistry>();
    auto vs = std::make_unique<FakeVolumeSource>();
    messageBox = mb.get();
    programExit = pe.get();
    programStarter = ps.get();
    fileSearch = fs.get();
    colorChooser = cc.get();
    urlOpener = uo.get();
    pictureLoader = pl.get();
    registry = rg.get();
    volumes = vs.get();
    services_.messageBox = std::move(mb);
    services_.programExit = std::move(pe);
    services_.programStarter = std::move(ps);
    services_.fileSearch = std::move(fs);
    services_.colorChooser = std::move(cc);
    services_.urlOpener = std::move(uo);
    services_.pictureLoader = std::move(pl);
    services_.registry = std::move(rg);
    services_.volumes = std::move(vs);
}

services::Services FakeServices::take()
{
    return std::move(services_);
}

} // namespace testing_support
