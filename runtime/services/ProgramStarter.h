// SPDX-License-Identifier: MIT
// Shell: starts a program; a fake records what it was asked in tests.
#pragma once

#include <QString>

namespace services {

class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Starts the program that `programPath` names, as one whole path (never split at
    // blanks), and returns its task number; throws RuntimeError when it cannot start.
    virtual qint64 start(const QString &programPath, int windowStyle) = 0;
};

} // namespace services
