// SPDX-License-Identifier: MIT
// Shell on Qt: QProcess::startDetached with the path as the program and no arguments.
#pragma once

#include "ProgramStarter.h"

namespace services {

class QtProgramStarter final : public ProgramStarter {
public:
    qint64 start(const QString &programPath, int windowStyle) override;
};

} // namespace services
