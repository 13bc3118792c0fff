// SPDX-License-Identifier: MIT
// The program: its information, its runtime and its three windows.
#pragma once

#include "core/Runtime.h"
#include "core/TerminationSignals.h"

#include <QObject>

// Holds the runtime, which owns the window instances; nothing else is kept.
class Application {
public:
    explicit Application(forms::Services services);

    // Loads the start-up window (its Form_Load runs) and shows it.
    void start();

    forms::Runtime &runtime() noexcept { return runtime_; }

    static forms::AppInfo info();
    // The pattern of the start-up window's file list: what the folder read ahead picks.
    static QString startupFilePattern();

private:
    forms::Runtime runtime_;
    QObject sessionWatch_;
    forms::TerminationSignals endRequests_;
};
