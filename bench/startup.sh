#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time of Orvanto against a bare Qt window, in one run, under Xvfb with openbox:
# in an empty folder, and in a folder of 100,000 entries of which 10,000 are icons; with
# --huge also in a folder of 300,000 entries (30,000 icons), once on the local disk and once in
# memory (tmpfs). The two programs start in turn, so that a change in the machine's load falls
# on both alike.
# Usage: bench/startup.sh [--huge] BUILD_DIR [RUNS]
# BUILD_DIR is a tree with the benchmark programs: build/bench, the Release tree script/bench
# builds (script/build build/bench -DCMAKE_BUILD_TYPE=Release).
set -euo pipefail
huge=false
if [[ "${1:-}" == --huge ]]; then
    huge=true
    shift
fi
needs="needs a Release tree with the benchmark programs: script/build build/bench -DCMAKE_BUILD_TYPE=Release, then bench/startup.sh build/bench"
[[ -n "${1:-}" ]] || { echo "usage: bench/startup.sh [--huge] BUILD_DIR [RUNS]; $needs" >&2; exit 2; }
build=$(cd "$1" && pwd)
runs=${2:-21}
for program in bench/startup_timer bench/bare_window app/orvanto; do
    [[ -x "$build/$program" ]] || { echo "bench/startup.sh: $1 has no $program; $needs" >&2; exit 2; }
done
source "$(dirname "$0")/../tests/e2e/lib.sh"
start_x

# A folder as bench/ListFillBench.cpp makes it: empty files, every tenth an icon in one of three
# cases, and 20 subfolders. Usage: make_folder FOLDER ENTRIES
make_folder() {
    mkdir -p "$1"
    (
        cd "$1"
        awk -v n=$(($2 - 20)) 'BEGIN { split(".ico .ICO .Ico", e, " ");
                     for (i = 0; i < n; i++) print "archivo" i (i % 10 == 0 ? e[int(i / 10) % 3 + 1] : ".txt") }' |
            xargs touch
        for i in $(seq 0 19); do mkdir "carpeta$i"; done
    )
}
empty="$E2E_TMP/empty"
mkdir -p "$empty"
make_folder "$E2E_TMP/big" 100000 # on the local disk, not in memory

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

empty_app=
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
    if [[ -z "$empty_app" ]]; then
        empty_app=$app
    else
        awk -v a="$app" -v e="$empty_app" 'BEGIN { printf "                  %.2fx Orvanto in the empty folder\n", a / e }'
    fi
}

measure "$empty" "empty folder"
measure "$E2E_TMP/big" "100,000 entries, 10,000 icons"
if $huge; then
    rm -rf "$E2E_TMP/big"
    make_folder "$E2E_TMP/huge" 300000
    measure "$E2E_TMP/huge" "300,000 entries, 30,000 icons, local disk ($(findmnt -no FSTYPE -T "$E2E_TMP" | head -n1))"
    rm -rf "$E2E_TMP/huge"
    memory=$(mktemp -d /dev/shm/orvanto-startup.XXXXXX)
    trap 'rm -rf "$memory"; e2e_cleanup' EXIT
    make_folder "$memory/huge" 300000
    measure "$memory/huge" "300,000 entries, 30,000 icons, in memory ($(findmnt -no FSTYPE -T "$memory" | head -n1))"
fi
