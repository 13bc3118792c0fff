// SPDX-License-Identifier: MIT
// The program: its information, its runtime and its three windows.
#pragma once

#include "core/Runtime.h"
#include "core/TerminationSignals.h"

#include <QObject>

namespace app {

// Holds the runtime, which owns the window instances; nothing else is kept.
class Application {
public:
    explicit Application(services::Services services);

    // Loads the start-up window (its Form_Load runs) and shows it. Then, from the event loop,
    // as the user's own click would come once the window is up, chooses the file of that
    // name in the start folder's file list (browser::Form1::chooseFile); none when empty.
    void start(const QString &fileToChoose = QString());

    core::Runtime &runtime() noexcept { return runtime_; }

    static core::AppInfo info();
    // The pattern of the start-up window's file list: what the folder read ahead picks.
    static QString startupFilePattern();

private:
    core::Runtime runtime_;
    QObject sessionWatch_;
    core::TerminationSignals endRequests_;
};

} // namespace app
