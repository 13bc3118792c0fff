# SPDX-License-Identifier: MIT
# The program as a user starts it: its main window, its title, its size, no maximise,
# and the end when the window manager closes it; two copies run side by side.
source "$(dirname "$0")/lib.sh"
start_x

step "the first copy"
start_main
first=$APP_PID win=$MAIN

title=$(window_title "$win")
[[ "$title" == "Orvanto   Versión 1.0.8" ]] || fail "title is '$title'"
size=$(client_size "$win")
[[ "$size" == "345x218" ]] || fail "client area is $size"

# No maximise: the Motif hints take away the maximise function and button.
hints=$(xprop -id "$win" _MOTIF_WM_HINTS)
read -r flags functions decorations <<<"$(echo "$hints" | sed 's/.*= //; s/,/ /g' | awk '{print $1, $2, $3}')"
(( (functions & 0x10) == 0 )) || fail "maximise function offered: $hints"
(( (decorations & 0x40) == 0 )) || fail "maximise button offered: $hints"
(( (decorations & 0x20) != 0 )) || fail "minimise button missing: $hints"

step "a second copy beside the first"
# A second copy runs on its own beside the first.
start_main
second=$APP_PID win2=$MAIN
[[ "$win2" != "$win" ]] || fail "second copy has no window of its own"

# Closing the first through the window manager ends it with status 0; the second runs on.
APP_PID=$first MAIN=$win
close_main "first copy after close"
kill -0 "$second" 2>/dev/null || fail "second copy ended with the first"
APP_PID=$second MAIN=$win2
close_main "second copy after close"

# The folder it starts in is listed once for both lists, on a thread of its own so that the
# listing overlaps the toolkit's set-up; so is the font configuration read. Where tracing is
# not allowed, this part is skipped, and says so.
step "the start under strace"
if ! strace -o /dev/null true 2>/dev/null; then
    echo "SKIP: tracing is not allowed here, for the threads of the start"
    exit 77
fi
start="$E2E_TMP/inicio"
mkdir -p "$start/carpeta"
touch "$start/a.ico" "$start/b.txt"

# Starts the program in $start under strace with a file a thread (so that no call is split
# between threads), ENV... set, and closes its window. Sets MAIN to the main thread's file.
# LeakSanitizer stops the threads with ptrace, which strace already holds: in the sanitizer
# build its leak check is left to the other tests.
has_child() { pgrep -P "$1" >/dev/null; }
traced_start() {
    local name=$1 traced
    shift
    (cd "$start" && exec env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" \
        strace -ff -qq -y -e trace=execve,getdents64,openat -o "$E2E_TMP/$name" "$ORVANTO_BIN") \
        >"$E2E_TMP/app.log" 2>&1 &
    traced=$!
    E2E_PIDS+=("$traced")
    # strace's child is the program, whose pid its window carries.
    wait_until "$E2E_PATIENCE" "strace to start the program ($name)" has_child "$traced"
    APP_PID=$traced
    wait_window MAIN '^Orvanto   Versión 1\.0\.8$' "the traced copy's main window ($name)" "$(pgrep -P "$traced")"
    close_main "traced copy ($name) after close"
    MAIN=$(grep -l execve "$E2E_TMP/$name".*)
}

traced_start trace
# A listing ends with the call that finds no more entries.
listings=$(cat "$E2E_TMP"/trace.* | grep -F "<$start>" | grep getdents64 | grep -c ') = 0$') || true
[[ "$listings" == "1" ]] || fail "start folder listed $listings times"
readers=$(grep -l "getdents64([0-9]*<$start>" "$E2E_TMP"/trace.*) || true
[[ -n "$readers" ]] || fail "start folder never listed"
! grep -qxF "$MAIN" <<<"$readers" || fail "start folder listed on the main thread"
fonts=$(grep -l 'fonts\.conf' "$E2E_TMP"/trace.*) || true
[[ -n "$fonts" ]] && ! grep -qxF "$MAIN" <<<"$fonts" || fail "font configuration read on the main thread"

# Started with a desktop's start-up notice, which the toolkit takes out of the environment
# during its set-up, the font configuration is read where the toolkit asks for it, not
# beside that set-up.
traced_start notice DESKTOP_STARTUP_ID=orvanto-prueba_TIME0
fonts=$(grep -l 'fonts\.conf' "$E2E_TMP"/notice.*) || true
[[ "$fonts" == "$MAIN" ]] || fail "font configuration read beside the toolkit despite a start-up notice: $fonts"
echo "PASS"
