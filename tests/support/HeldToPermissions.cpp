// SPDX-License-Identifier: MIT
// Root passes every permission check through two capabilities; without them in its effective
// set it is held to a file's mode like any user. Lowering the effective set needs no
// privilege, and raising it again from the permitted set neither.
#include "HeldToPermissions.h"

#include <unistd.h>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>

namespace {
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The calling thread's own sets (the raw call, which touches no other thread).
bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}
} // namespace

HeldToPermissions::HeldToPermissions()
{
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false))
        return;
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    data[0].effective &= ~kOverrides;
    active_ = capabilities(data, true);
}

HeldToPermissions::~HeldToPermissions()
{
    if (!active_)
        return;
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false))
        return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    capabilities(data, true);
}

#else

// Elsewhere only root passes the checks, and it cannot be held.
HeldToPermissions::HeldToPermissions() : active_(::geteuid() != 0) {}

HeldToPermissions::~HeldToPermissions() = default;

#endif
