// SPDX-License-Identifier: MIT
// Web addresses opened through QDesktopServices.
#pragma once

#include "UrlOpener.h"

namespace services {

class QtUrlOpener final : public UrlOpener {
public:
    bool open(const QString &address) override;
};

} // namespace services
