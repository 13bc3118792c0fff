#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tests/tsan_check.sh judges the reports a test program leaves: a stand-in program leaves one
# report each time, as the sanitizer writes it, and the check's status is compared with what it
# must be. Usage: tests/tsan_check_test.sh
set -euo pipefail
check=$(dirname "$0")/tsan_check.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The stand-in: writes $REPORT where the sanitizer would have written its log.
cat >"$work/ListTest" <<'STANDIN'
#!/usr/bin/env bash
path=$(sed -n 's/.*log_path=\([^:]*\).*/\1/p' <<<"$TSAN_OPTIONS")
printf '%s\n' "$REPORT" >"$path.4242"
STANDIN
chmod +x "$work/ListTest"

frame() { printf '    #%s %s (%s+0x%s)\n' "$1" "$2" "$3" "$4"; }
# Two accesses, each with the top frames given as "function module" pairs.
race() {
    echo "=================="
    echo "WARNING: ThreadSanitizer: data race (pid=4242)"
    echo "  Write of size 8 at 0x7208000239c0 by thread T12:"
    frame 0 "$1" "$2" 10
    frame 1 "$3" "$4" 20
    echo "  Previous write of size 8 at 0x7208000239c0 by main thread:"
    frame 0 "$5" "$6" 30
    frame 1 "$7" "$8" 40
    frame 2 "ListTest::aTest()" ListTest 50
    echo "  Thread T12 'Thread (pooled)' (tid=4243, running) created by main thread at:"
    frame 0 pthread_create libtsan.so.2 60
    frame 1 "ListTest::aTest()" ListTest 70
    echo "SUMMARY: ThreadSanitizer: data race in operator delete(void*, unsigned long)"
    echo "=================="
}
failures=0
expect() {
    local what=$1 want=$2 got=0
    REPORT=$3 bash "$check" "$work/ListTest" >/dev/null 2>&1 || got=$?
    if [[ "$got" != "$want" ]]; then
        echo "FAIL: $what: status $got, not $want"
        failures=$((failures + 1))
    fi
}
expect "a race between two accesses inside the toolkit, called from a test" 0 \
    "$(race "operator delete" libtsan.so.2 "<null>" libQt6Gui.so.6 "operator new" libtsan.so.2 "<null>" libQt6Gui.so.6)"
expect "a race whose access is the program's, through the sanitizer's memmove" 1 \
    "$(race memmove libtsan.so.2 "files::copy()" ListTest "operator new" libtsan.so.2 "<null>" libQt6Gui.so.6)"
expect "a race whose earlier access is the program's own" 1 \
    "$(race "<null>" libQt6Core.so.6 "<null>" libQt6Core.so.6 "files::count()" ListTest "<null>" libc.so.6)"
expect "a lock-order inversion in the program's code" 1 "$(
    echo "WARNING: ThreadSanitizer: lock-order-inversion (potential deadlock) (pid=4242)"
    echo "  Mutex M0 acquired here while holding mutex M1 in thread T1:"
    frame 0 pthread_mutex_lock libtsan.so.2 10
    frame 1 "files::both()" ListTest 20
    echo "SUMMARY: ThreadSanitizer: lock-order-inversion (potential deadlock) in files::both()"
)"
expect "no report" 0 ""
((failures == 0)) || exit 1
echo "PASS"
