// SPDX-License-Identifier: MIT
// Hands a web address to the desktop.
#pragma once

#include <QString>

namespace services {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Asks the desktop to open the address; false when it could not be handed over.
    virtual bool open(const QString &address) = 0;
};

} // namespace services
