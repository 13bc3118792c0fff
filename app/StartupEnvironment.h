// SPDX-License-Identifier: MIT
// What the program needs of its surroundings before Qt starts.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

struct xcb_connection_t; // from <xcb/xcb.h>

namespace app {

// Picks the windowing platform, makes sure the program starts in a folder it can list,
// keeps the toolkit from writing on its own, and tells, in one line, why the program
// cannot start. Make it before the QApplication; call toolkitStarted() once that is made.
class StartupEnvironment {
public:
    StartupEnvironment();
    // Undoes what toolkitStarted() undoes, if it has not run.
    ~StartupEnvironment();
    StartupEnvironment(const StartupEnvironment &) = delete;
    StartupEnvironment &operator=(const StartupEnvironment &) = delete;

    // Empty when the program can start; else the reason, in one line.
    QString problem() const { return problem_; }

    // The toolkit has started: the variables changed for its start alone are as the program
    // found them again, before the program starts any other.
    void toolkitStarted();

private:
    // A variable's value as the program found it; unset is not the same as empty.
    struct Saved {
        const char *name = nullptr;
        bool set = false;
        QByteArray value;
    };

    static void ensureListableWorkingFolder();
    void keepToolkitFromWriting();
    // No runtime folder named: the toolkit's look for one while it starts is kept quiet.
    void quietRuntimeFolderLookup();
    // No session bus named: the ones the session folder or the X display names, else none
    // (and no bus launched).
    void useBusesOfSession();
    void checkDisplay();

    QString problem_;
    std::vector<Saved> forStartOnly_;     // put back by toolkitStarted()
    xcb_connection_t *display_ = nullptr; // the X display, while the constructor runs
};

} // namespace app
