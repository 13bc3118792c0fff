#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time of Orvanto against a bare Qt window, in one run, under Xvfb with openbox:
# in an empty folder, and in a folder of 100,000 entries of which 10,000 are icons. The two
# programs start in turn, so that a change in the machine's load falls on both alike.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-21}
source "$(dirname "$0")/../tests/e2e/lib.sh"
start_x

# The big folder as bench/ListFillBench.cpp makes it: 99,980 empty files, every tenth an icon
# in one of three cases, and 20 subfolders. On the local disk, not in memory.
empty="$E2E_TMP/empty"
big="$E2E_TMP/big"
mkdir -p "$empty" "$big"
(
    cd "$big"
    awk 'BEGIN { split(".ico .ICO .Ico", e, " ");
                 for (i = 0; i < 99980; i++) print "archivo" i (i % 10 == 0 ? e[int(i / 10) % 3 + 1] : ".txt") }' |
        xargs touch
    for i in $(seq 0 19); do mkdir "carpeta$i"; done
)

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {
    local folder=$1 label=$2 i
    : >"$E2E_TMP/bare.times"
    : >"$E2E_TMP/app.times"
    cd "$folder"
    for i in $(seq "$runs"); do
        "$build/bench/startup_timer" 1 "$build/bench/bare_window" 2>/dev/null | awk '{ print $1 }' >>"$E2E_TMP/bare.times"
        "$build/bench/startup_timer" 1 "$build/app/orvanto" 2>/dev/null | awk '{ print $1 }' >>"$E2E_TMP/app.times"
    done
    local bare app
    bare=$(median <"$E2E_TMP/bare.times")
    app=$(median <"$E2E_TMP/app.times")
    echo "$label: start-up to window shown, median of $runs alternating starts, ms"
    echo "  bare Qt window: $bare"
    echo "  Orvanto:        $app"
    awk -v a="$app" -v b="$bare" 'BEGIN { printf "  ratio:          %.2fx the bare window\n", a / b }'
}

measure "$empty" "empty folder"
measure "$big" "100,000 entries, 10,000 icons"
