// SPDX-License-Identifier: MIT
// How the process leaves once the program has ended; a fake records it in tests.
#pragma once

namespace services {

class ProgramExit {
public:
    virtual ~ProgramExit() = default;
    // Called once, after every window is hidden; must return (the event loop then ends).
    virtual void exit(int status) = 0;
};

} // namespace services
