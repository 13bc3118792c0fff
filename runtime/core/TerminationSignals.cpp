// SPDX-License-Identifier: MIT
// The requests to end that the system sends, turned into a Qt signal on the program's thread.
#include "TerminationSignals.h"

#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace core {

#if defined(Q_OS_UNIX)
namespace {
constexpr std::array kSignals = {SIGTERM, SIGHUP};
std::atomic<int> writeEnd{-1};

extern "C" void onTerminationSignal(int /*signal*/)
{
    const int saved = errno; // the interrupted code may be about to read it
    const char byte = 1;
    if (const int fd = writeEnd.load(); fd >= 0) {
        // A full pipe holds a byte already: a write that fails loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}
} // namespace
#endif

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
#if defined(Q_OS_UNIX)
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return; // the system's default stays: the program ends at once
    }
    writeEnd.store(pipe_[1]);
    notifier_ = new QSocketNotifier(qintptr(pipe_[0]), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        std::array<char, 64> bytes{};
        while (::read(pipe_[0], bytes.data(), bytes.size()) > 0) {
        }
        emit received();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction before = {};
        // A signal the program was started to ignore (nohup) stays ignored.
        if (::sigaction(kSignals[i], nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(kSignals[i], &action, nullptr) == 0)
            caught_ |= 1U << i;
    }
#endif
}

TerminationSignals::~TerminationSignals()
{
#if defined(Q_OS_UNIX)
    if (pipe_[1] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (caught_ & (1U << i))
            ::sigaction(kSignals[i], &action, nullptr);
    }
    writeEnd.store(-1);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
#endif
}

} // namespace core
