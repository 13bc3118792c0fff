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

forms::Services StandardServices::make()
{
    forms::Services s;
    s.messageBox = std::make_unique<forms::QtMessageBoxService>();
    s.programExit = std::make_unique<forms::QtProgramExit>();
    s.programStarter = std::make_unique<forms::QtProgramStarter>();
    s.fileSearch = std::make_unique<forms::QtFileSearch>();
    s.colorChooser = std::make_unique<forms::QtColorChooser>();
    s.urlOpener = std::make_unique<forms::QtUrlOpener>();
    s.pictureLoader = std::make_unique<forms::FilePictureLoader>();
#ifdef _WIN32
    s.registry = std::make_unique<forms::Win32Registry>();
    s.volumes = std::make_unique<forms::DriveLetterVolumeSource>();
#else
    s.registry = std::make_unique<forms::MemoryRegistry>();
    s.volumes = std::make_unique<forms::MountedVolumeSource>();
#endif
    return s;
}
