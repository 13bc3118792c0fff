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

    // The version as the windows write it after their own words: "1.0.8", the three numbers
    // in decimal without leading zeros.
    QString versionNumber() const;
};

} // namespace core
