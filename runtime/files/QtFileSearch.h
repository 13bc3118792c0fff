// SPDX-License-Identifier: MIT
// Dir over the local file system.
#pragma once

#include "FileSearch.h"

namespace files {

class QtFileSearch final : public FileSearch {
public:
    QString Dir(const QString &path) override;
};

} // namespace files
