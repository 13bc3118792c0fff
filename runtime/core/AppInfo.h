// SPDX-License-Identifier: MIT
// The application information every window reads through App.
#pragma once

#include <QString>
#include <cstdint>

namespace core {

struct AppInfo {
    QString Title;
    std::int16_t Major = 0;
    std::int16_t Minor = 0;
    std::int16_t Revision = 0;
};

} // namespace core
