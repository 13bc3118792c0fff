// SPDX-License-Identifier: MIT
// What the program needs of its surroundings before Qt starts.
#pragma once

#include <QString>

namespace app {

// Picks the windowing platform, makes sure the program starts in a folder it can list,
// keeps the toolkit from writing on its own, and tells, in one line, why the program
// cannot start.
class StartupEnvironment {
public:
    StartupEnvironment();

    // Empty when the program can start; else the reason, in one line.
    QString problem() const { return problem_; }

private:
    static void ensureListableWorkingFolder();
    static void keepToolkitFromWriting();
    // No session bus named: the ones the X display names, else none (and no bus launched).
    static void useBusesOfDisplay();
    void checkDisplay();

    QString problem_;
};

} // namespace app
