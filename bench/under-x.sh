#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command under a private Xvfb with openbox, as the end-to-end tests do, so a
# benchmark measures the window system's part too. Usage: bench/under-x.sh COMMAND...
source "$(dirname "$0")/../tests/e2e/lib.sh"
start_x
"$@"
