// SPDX-License-Identifier: MIT
// What the program needs of its surroundings before Qt starts.
#pragma once

#include <QString>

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
    void checkDisplay();

    QString problem_;
};
