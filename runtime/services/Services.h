// SPDX-License-Identifier: MIT
// Every runtime service with a user-visible or outside effect, each replaceable by a fake.
#pragma once

#include "ColorChooser.h"
#include "MessageBoxService.h"
#include "ProgramExit.h"
#include "ProgramStarter.h"
#include "Registry.h"
#include "UrlOpener.h"
#include "files/FileSearch.h"
#include "files/VolumeSource.h"
#include "pictures/PictureLoader.h"

#include <memory>

namespace services {

struct Services {
    std::unique_ptr<MessageBoxService> messageBox;
    std::unique_ptr<ProgramExit> programExit;
    std::unique_ptr<ProgramStarter> programStarter;
    std::unique_ptr<files::FileSearch> fileSearch;
    std::unique_ptr<ColorChooser> colorChooser;
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<pictures::PictureLoader> pictureLoader;
    std::unique_ptr<Registry> registry;
    std::unique_ptr<files::VolumeSource> volumes;
};

} // namespace services
