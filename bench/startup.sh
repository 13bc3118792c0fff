#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time of Orvanto against a bare Qt window, in one run, under Xvfb with openbox.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-15}
source "$(dirname "$0")/../tests/e2e/lib.sh"
start_x
folder=$(mktemp -d)
cd "$folder"
read -r bare bare_min bare_max <<<"$("$build/bench/startup_timer" "$runs" "$build/bench/bare_window" 2>/dev/null)"
read -r app app_min app_max <<<"$("$build/bench/startup_timer" "$runs" "$build/app/orvanto" 2>/dev/null)"
rm -rf "$folder"
echo "start-up to window shown, median of $runs (min-max), ms"
echo "  bare Qt window: $bare ($bare_min-$bare_max)"
echo "  Orvanto:        $app ($app_min-$app_max)"
awk -v a="$app" -v b="$bare" 'BEGIN { printf "  ratio:          %.2fx the bare window\n", a / b }'
