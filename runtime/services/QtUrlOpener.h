// SPDX-License-Identifier: MIT
// Web addresses handed to the desktop, through QDesktopServices or its launcher.
#pragma once

#include "UrlOpener.h"

namespace services {

class QtUrlOpener final : public UrlOpener {
public:
    bool open(const QString &address) override;
};

} // namespace services
