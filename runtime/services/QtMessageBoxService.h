// SPDX-License-Identifier: MIT
// MsgBox on Qt: an application-modal QMessageBox with one OK button and no icon, transient
// for the window that raised it and never out of sight.
#pragma once

#include "MessageBoxService.h"

namespace services {

class QtMessageBoxService final : public MessageBoxService {
public:
    void show(const QString &prompt, const QString &title) override;
};

} // namespace services
