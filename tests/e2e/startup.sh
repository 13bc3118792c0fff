# SPDX-License-Identifier: MIT
# The program as a user starts it: its main window, its title, its size, no maximise,
# and the end when the window manager closes it; two copies run side by side.
source "$(dirname "$0")/lib.sh"
start_x

start_app
first=$APP_PID
win=$(find_window "$first" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$win" ]] || fail "main window not found; log: $(cat "$E2E_TMP/app.log")"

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

# A second copy runs on its own beside the first.
start_app
second=$APP_PID
win2=$(find_window "$second" '^Orvanto   Versión') || true
[[ -n "$win2" && "$win2" != "$win" ]] || fail "second copy has no window of its own"

# Closing the first through the window manager ends it with status 0; the second runs on.
wmctrl -i -c "$win"
wait_exit "$first" 2
[[ "$EXIT_STATUS" == "0" ]] || fail "first copy after close: $EXIT_STATUS"
kill -0 "$second" 2>/dev/null || fail "second copy ended with the first"
wmctrl -i -c "$win2"
wait_exit "$second" 2
[[ "$EXIT_STATUS" == "0" ]] || fail "second copy after close: $EXIT_STATUS"

# The folder it starts in is listed once for both lists, on a thread of its own so that the
# listing overlaps the toolkit's set-up. Where tracing is not allowed, this part is skipped.
start="$E2E_TMP/inicio"
mkdir -p "$start/carpeta"
touch "$start/a.ico" "$start/b.txt"
if strace -o /dev/null true 2>/dev/null; then
    (cd "$start" && exec strace -f -qq -y -e trace=execve,getdents64,openat -o "$E2E_TMP/trace" "$ORVANTO_BIN") \
        >"$E2E_TMP/app.log" 2>&1 &
    traced=$!
    E2E_PIDS+=("$traced")
    win3=$(timeout 30 xdotool search --sync --onlyvisible --name '^Orvanto   Versión' 2>/dev/null | head -n1) || true
    [[ -n "$win3" ]] || fail "traced copy has no window"
    wmctrl -i -c "$win3"
    wait "$traced" || true
    # A listing ends with the call that finds no more entries.
    listings=$(grep -F "<$start>" "$E2E_TMP/trace" | grep getdents64 | grep -c ') = 0$') || true
    [[ "$listings" == "1" ]] || fail "start folder listed $listings times: $(grep -F "<$start>" "$E2E_TMP/trace")"
    main_thread=$(grep -m1 execve "$E2E_TMP/trace" | awk '{ print $1 }')
    reader=$(grep -F "<$start>" "$E2E_TMP/trace" | grep -m1 getdents64 | awk '{ print $1 }')
    [[ "$reader" != "$main_thread" ]] || fail "start folder listed on the main thread"
    # So is the font configuration.
    fonts=$(grep -m1 'fonts\.conf' "$E2E_TMP/trace" | awk '{ print $1 }')
    [[ -n "$fonts" && "$fonts" != "$main_thread" ]] ||
        fail "font configuration read on the main thread: $(grep -m1 'fonts\.conf' "$E2E_TMP/trace")"

    # Started with a desktop's start-up notice, which the toolkit takes out of the environment
    # during its set-up, the font configuration is read where the toolkit asks for it, not
    # beside that set-up.
    (cd "$start" && DESKTOP_STARTUP_ID=orvanto-prueba_TIME0 exec strace -f -qq -e trace=execve,openat \
        -o "$E2E_TMP/trace-notice" "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
    traced=$!
    E2E_PIDS+=("$traced")
    win4=$(timeout 30 xdotool search --sync --onlyvisible --name '^Orvanto   Versión' 2>/dev/null | head -n1) || true
    [[ -n "$win4" ]] || fail "copy started with a start-up notice has no window"
    wmctrl -i -c "$win4"
    wait "$traced" || true
    main_thread=$(grep -m1 execve "$E2E_TMP/trace-notice" | awk '{ print $1 }')
    fonts=$(grep -m1 'fonts\.conf' "$E2E_TMP/trace-notice" | awk '{ print $1 }')
    [[ "$fonts" == "$main_thread" ]] ||
        fail "font configuration read beside the toolkit despite a start-up notice: $fonts, main $main_thread"
fi
echo "PASS"
