// SPDX-License-Identifier: MIT
// Every runtime service with a user-visible or outside effect, each replaceable by a fake.
#include "Services.h"

#include "MemoryRegistry.h"
#include "QtColorChooser.h"
#include "QtMessageBoxService.h"
#include "QtProgramExit.h"
#include "QtProgramStarter.h"
#include "QtUrlOpener.h"
#include "files/QtFileSearch.h"
#include "pictures/FilePictureLoader.h"

#ifdef _WIN32
#include "Win32Registry.h"
#include "files/DriveLetterVolumeSource.h"
#else
#include "files/MountedVolumeSource.h"
#endif

namespace forms {

// Builds a new set on each call: every pointer declared in Services gets its own object, owned by
// the returned struct, so two calls share none of them. No constructor is passed another service,
// so the assignments do not depend on each other's order.
Services Services::standard()
{
    Services s;
    s.messageBox = std::make_unique<QtMessageBoxService>();
    s.programExit = std::make_unique<QtProgramExit>();
    s.programStarter = std::make_unique<QtProgramStarter>();
    s.fileSearch = std::make_unique<QtFileSearch>();
    s.colorChooser = std::make_unique<QtColorChooser>();
    s.urlOpener = std::make_unique<QtUrlOpener>();
    s.pictureLoader = std::make_unique<FilePictureLoader>();
#ifdef _WIN32
    // Must stay under the same _WIN32 test as the includes above, which declare these two classes
    // on Windows only.
    s.registry = std::make_unique<Win32Registry>();
    s.volumes = std::make_unique<DriveLetterVolumeSource>();
#else
    s.registry = std::make_unique<MemoryRegistry>();
    s.volumes = std::make_unique<MountedVolumeSource>();
#endif
    return s;
}

} // namespace forms
