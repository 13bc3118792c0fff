// SPDX-License-Identifier: MIT
// MsgBox behind an interface, so tests never wait on a real modal box.
#pragma once

#include <QString>

namespace services {

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // A modal box with the prompt and one OK button; returns when it is closed.
    virtual void show(const QString &prompt, const QString &title) = 0;
};

} // namespace services
