// SPDX-License-Identifier: MIT
// While it lives, the calling thread is held to file permissions even when it runs as root,
// so that a test can make a file or folder nobody may read.
#pragma once

// The rights belong to each thread: a thread takes those of the thread that starts it, when it
// starts. So the threads started while one lives are held as well (a read ahead's worker, and
// its helpers), and those started before it, a pool's threads among them, are not: a test whose
// code reads on another thread holds its own thread before that thread is started.
class HeldToPermissions {
public:
    HeldToPermissions();
    ~HeldToPermissions();
    HeldToPermissions(const HeldToPermissions &) = delete;
    HeldToPermissions &operator=(const HeldToPermissions &) = delete;

    // Whether the thread is held to file permissions now: false only where it runs with the
    // rights to pass them and these could not be lowered.
    bool active() const noexcept { return active_; }

private:
    bool active_ = false;
    unsigned saved_[2] = {};
};
