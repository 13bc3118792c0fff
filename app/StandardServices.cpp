// SPDX-License-Identifier: MIT
// The services the program runs with.
#include "StandardServices.h"

#include "files/QtFileSearch.h"
#include "pictures/FilePictureLoader.h"
#include "services/MemoryRegistry.h"
#include "services/QtColorChooser.h"
#include "services/QtMessageBoxService.h"
#include "services/QtProgramExit.h"
#include "services/QtProgramStarter.h"
#include "services/QtUrlOpener.h"

#ifdef _WIN32
#include "files/DriveLetterVolumeSource.h"
#include "services/Win32Registry.h"
#else
#include "files/MountedVolumeSource.h"
#endif

namespace app {

// Makes new objects on each call and shares none between calls. Application takes the result by
// value and moves it into its runtime.
services::Services StandardServices::make()
{
    services::Services s;
    s.messageBox = std::make_unique<services::QtMessageBoxService>();
    s.programExit = std::make_unique<services::QtProgramExit>();
    s.programStarter = std::make_unique<services::QtProgramStarter>();
    s.fileSearch = std::make_unique<files::QtFileSearch>();
    s.colorChooser = std::make_unique<services::QtColorChooser>();
    s.urlOpener = std::make_unique<services::QtUrlOpener>();
    s.pictureLoader = std::make_unique<pictures::FilePictureLoader>();
#ifdef _WIN32
    // The registry and the volume source are chosen together by platform; a service added to one
    // branch needs its counterpart in the other, or its pointer stays null there.
    s.registry = std::make_unique<services::Win32Registry>();
    s.volumes = std::make_unique<files::DriveLetterVolumeSource>();
#else
    // With nothing in this registry, the About dialog's StartSysInfo finds neither value and says
    // the tool is not available.
    s.registry = std::make_unique<services::MemoryRegistry>();
    s.volumes = std::make_unique<files::MountedVolumeSource>();
#endif
    return s;
}

} // namespace app
