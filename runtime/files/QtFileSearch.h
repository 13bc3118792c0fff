// SPDX-License-Identifier: MIT
// Dir over the local file system.
#pragma once

#include "FileSearch.h"

namespace forms {

class QtFileSearch final : public FileSearch {
public:
    QString Dir(const QString &path) override;
};

} // namespace forms
