// SPDX-License-Identifier: MIT
// While it lives, the calling thread is held to file permissions even when it runs as root,
// so that a test can make a file or folder nobody may read.
#pragma once

class HeldToPermissions {
public:
    HeldToPermissions();
    ~HeldToPermissions();
    HeldToPermissions(const HeldToPermissions &) = delete;
    HeldToPermissions &operator=(const HeldToPermissions &) = delete;

    // False when the thread's rights could not be lowered.
    bool active() const noexcept { return active_; }

private:
    bool active_ = false;
    unsigned saved_[2] = {};
};
