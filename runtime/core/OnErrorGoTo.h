// SPDX-License-Identifier: MIT
// The go-to-label error mode.
#pragma once

#include "base/RuntimeError.h"

#include <utility>

namespace core {

// The go-to-label error mode: a failure anywhere in `body` runs `failure` instead
// of the rest of the body.
template <class Body, class Failure> void onErrorGoTo(Body &&body, Failure &&failure)
{
    try {
        std::forward<Body>(body)();
    } catch (const base::RuntimeError &e) {
        std::forward<Failure>(failure)(e);
    }
}

} // namespace core
