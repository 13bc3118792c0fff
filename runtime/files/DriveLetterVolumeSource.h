// SPDX-License-Identifier: MIT
// The drives on Windows: the drive letters, each with its volume label.
#pragma once

#include "VolumeSource.h"

namespace files {

class DriveLetterVolumeSource final : public VolumeSource {
public:
    std::vector<Volume> volumes() override;
    bool isReady(const Volume &volume) override;
};

} // namespace files
