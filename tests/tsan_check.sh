#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one test program of the ThreadSanitizer tree, and fails it on any report that runs
# through the program's own code. That code (the program's and the tests', all built with the
# sanitizer) is linked into the test program itself; the toolkit and the system libraries are
# not built with it. The toolkit's own threads (QtTest's watchdog) meet in the toolkit's own
# locking, which the sanitizer sees only in part: a report whose every frame lies in those
# libraries is shown, and is no failure.
# Usage: tests/tsan_check.sh TEST_PROGRAM [ARGUMENTS...]
set -uo pipefail
program=$1
reports=$(mktemp -d "${TMPDIR:-/tmp}/tsan.XXXXXX")
trap 'rm -rf "$reports"' EXIT
TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}exitcode=0:log_path=$reports/report" "$@"
status=$?
own=0
for log in "$reports"/report.*; do
    [[ -e "$log" ]] || continue
    cat "$log" >&2
    # A frame of the program's own code names the test program as its module: (NAME+0x...).
    found=$(awk -v module="($(basename "$program")+0x" '
        /^WARNING: ThreadSanitizer:/ { inside = 1; ours = 0 }
        inside && index($0, module) { ours = 1 }
        /^SUMMARY: ThreadSanitizer:/ { if (inside && ours) count++; inside = 0 }
        END { print count + 0 }' "$log")
    own=$((own + found))
done
if ((own > 0)); then
    echo "ThreadSanitizer: $own report(s) in the program's own code (above)" >&2
    exit 1
fi
exit "$status"
