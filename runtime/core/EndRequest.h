// SPDX-License-Identifier: MIT
// Thrown by End so that no further statement of the running handler runs.
#pragma once

namespace core {

// Not a RuntimeError on purpose: resume-next and go-to-label must not catch it.
struct EndRequest {};

} // namespace core
