#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one test program of the ThreadSanitizer tree, and fails it on any report of an access
# made by the program's own code. That code (the program's and the tests', all built with the
# sanitizer) is linked into the test program itself; the toolkit and the system libraries are
# not built with it. The toolkit's own threads (QtTest's watchdog, the pool that converts and
# scales large images in parts) meet in the toolkit's own locking, which the sanitizer sees
# only in part: a report whose two accesses are both made inside those libraries is shown, and
# is no failure, even when the program's code called them. An access is made where its first
# frame outside the sanitizer's own runtime (its interceptors of memmove, new, delete) lies.
# Any other report (a lock-order inversion, a thread leaked) fails when any of its frames is
# the program's.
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
    # The stacks of a report that are accesses: "Write of size 8 ... by thread T1:",
    # "Previous read of size 4 ...", "Atomic write of size ..."; the others (where a block was
    # allocated, where a thread was made, which mutexes were held) are not.
    found=$(awk -v module="($(basename "$program")+0x" '
        /^WARNING: ThreadSanitizer:/ { inside = 1; ours = 0; access = 0; race = /data race/ }
        inside && !race && index($0, module) { ours = 1 }
        inside && /^  [A-Z]/ { access = ($0 ~ /^  (Previous )?([Aa]tomic )?([Rr]ead|[Ww]rite) of size /) }
        inside && race && access && /^    #[0-9]+ / {
            if (index($0, "libtsan") || index($0, "tsan_") || index($0, "sanitizer_common"))
                next
            if (index($0, module))
                ours = 1
            access = 0
        }
        /^SUMMARY: ThreadSanitizer:/ { if (inside && ours) count++; inside = 0 }
        END { print count + 0 }' "$log")
    own=$((own + found))
done
if ((own > 0)); then
    echo "ThreadSanitizer: $own report(s) in the program's own code (above)" >&2
    exit 1
fi
exit "$status"
