// SPDX-License-Identifier: MIT
// Times a program from its start to its first window being shown: starts it, waits for
// the window manager to list a new client (_NET_CLIENT_LIST changes when a window is
// mapped and managed), kills it, and repeats. Prints the median and the spread in ms.
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Milliseconds from fork to the first change of the client list, or -1 on a timeout.
double timeOneStart(xcb_connection_t *c, xcb_atom_t clientList, char **argv)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    double elapsed = -1;
    const int fd = xcb_get_file_descriptor(c);
    while (elapsed < 0) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval timeout{10, 0};
        if (select(fd + 1, &set, nullptr, nullptr, &timeout) <= 0)
            break;
        while (std::unique_ptr<xcb_generic_event_t, FreeDeleter> event{xcb_poll_for_event(c)}) {
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto *property = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
            if (property->atom == clientList && elapsed < 0) {
                elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    // Let the window manager forget the window before the next start.
    usleep(200 * 1000);
    while (std::unique_ptr<xcb_generic_event_t, FreeDeleter> event{xcb_poll_for_event(c)}) {
    }
    return elapsed;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t clientList = internAtom(c, "_NET_CLIENT_LIST");
    xcb_flush(c);

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeOneStart(c, clientList, argv + 2);
        if (ms >= 0)
            times.push_back(ms);
    }
    xcb_disconnect(c);
    if (times.empty()) {
        std::fprintf(stderr, "no window was shown\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    std::printf("%.1f %.1f %.1f\n", times[times.size() / 2], times.front(), times.back());
    return 0;
}
