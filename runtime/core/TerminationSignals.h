// SPDX-License-Identifier: MIT
// The requests to end that the system sends (SIGTERM at log-off and shutdown, SIGHUP when
// the terminal goes), turned into a Qt signal on the program's thread: a signal handler may
// do next to nothing, so it writes a byte into a pipe that the event loop watches.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace core {

class TerminationSignals final : public QObject {
    Q_OBJECT

public:
    // One at a time: the handlers write into the pipe of the last one made.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

signals:
    // The system asked the program to end.
    void received();

private:
    QSocketNotifier *notifier_ = nullptr;
    int pipe_[2] = {-1, -1};
    unsigned caught_ = 0; // one bit a signal whose handler this object set
};

} // namespace core
