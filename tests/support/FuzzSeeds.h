// SPDX-License-Identifier: MIT
// The files the decoder tests make, kept as seeds for the fuzz targets when asked.
#pragma once

#include <QByteArray>

namespace testing_support {

class FuzzSeeds {
public:
    // Writes `bytes`, named by their hash, into the folder the environment variable
    // `variable` names; nothing when it names none.
    static void write(const char *variable, const QByteArray &bytes);
};

} // namespace testing_support
