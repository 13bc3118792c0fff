// SPDX-License-Identifier: MIT
// Ends Qt's event loop with the given status.
#pragma once

#include "ProgramExit.h"

namespace services {

class QtProgramExit final : public ProgramExit {
public:
    void exit(int status) override;
};

} // namespace services
