# SPDX-License-Identifier: MIT
# Shared helpers for the end-to-end tests: a private X server with openbox, the
# program started as a user would, and its windows found and read with X tools.
# Every wait here ends by itself: it polls what it waits for, gives up after E2E_PATIENCE
# seconds (30 unless set) and then fails, saying what it waited for.
set -euo pipefail

# ctest hands each script the program and its settings. Run by hand (bash tests/e2e/NAME.sh),
# a script finds them in a build tree of this checkout: ORVANTO_BUILD if set, else build/test,
# else build/release; the settings come from the program's own build tree. A relative path is
# taken from the folder the script was started in, before anything changes folder.
e2e_absolute() { if [[ $1 == /* ]]; then printf '%s\n' "$1"; else printf '%s\n' "$PWD/$1"; fi; }
: "${ORVANTO_SOURCE:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
ORVANTO_SOURCE=$(e2e_absolute "$ORVANTO_SOURCE")
if [[ -z "${ORVANTO_BIN:-}" ]]; then
    if [[ -n "${ORVANTO_BUILD:-}" ]]; then
        ORVANTO_BUILD=$(e2e_absolute "$ORVANTO_BUILD")
    else
        for ORVANTO_BUILD in "$ORVANTO_SOURCE/build/test" "$ORVANTO_SOURCE/build/release"; do
            [[ -x "$ORVANTO_BUILD/app/orvanto" ]] && break
        done
    fi
    # Scripts that start no program (the benchmarks' helpers) need none; start_app says so.
    ORVANTO_BIN=$ORVANTO_BUILD/app/orvanto
fi
ORVANTO_BIN=$(e2e_absolute "$ORVANTO_BIN")
if [[ -z "${ORVANTO_WEBSITE:-}" ]]; then
    ORVANTO_WEBSITE=$(sed -n 's/^ORVANTO_WEBSITE:[A-Z]*=//p' "$(dirname "$ORVANTO_BIN")/../CMakeCache.txt" 2>/dev/null || true)
fi
: "${ORVANTO_PNG_PROBE:=$(dirname "$ORVANTO_BIN")/../tests/runtime/quiet_png_probe}"
export ORVANTO_SOURCE ORVANTO_BIN ORVANTO_WEBSITE

E2E_TMP=$(mktemp -d)
E2E_PIDS=()
E2E_PATIENCE=${E2E_PATIENCE:-30}
# A failing test keeps a screenshot of the screen where E2E_SHOT_ON_FAIL says, or else in
# E2E_SHOT_DIR, named after the script.
: "${E2E_SHOT_ON_FAIL:=${E2E_SHOT_DIR:+$E2E_SHOT_DIR/$(basename "$0" .sh)-fail.png}}"

# What the script is doing, for the message of a test that fails or runs out of time: the step
# it announced, and within a helper what that helper waits for. Kept in a file, since the
# watchdog that reads it is a process of its own.
E2E_STEP="setting up"
e2e_doing() { printf '%s%s\n' "$E2E_STEP" "${1:+: $1}" >"$E2E_TMP/step"; }
step() {
    E2E_STEP=$*
    e2e_doing ""
}
e2e_doing ""

# Ends what the test started: TERM, and KILL for what is still there 10 s later.
e2e_stop_all() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    e2e_deadline 10
    for pid in "${E2E_PIDS[@]}"; do
        while kill -0 "$pid" 2>/dev/null && e2e_in_time; do sleep 0.05; done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
e2e_cleanup() {
    e2e_stop_all
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# The outputs of the program and of the servers, shown when a test fails.
e2e_report() {
    echo "--- in step: $(cat "$E2E_TMP/step" 2>/dev/null)" >&2
    [[ -s "$E2E_TMP/app.log" ]] && { echo "--- program output:" >&2; tail -n 40 "$E2E_TMP/app.log" >&2; }
    local log
    for log in xvfb openbox weston; do
        [[ -s "$E2E_TMP/$log.log" ]] && { echo "--- $log output:" >&2; tail -n 20 "$E2E_TMP/$log.log" >&2; }
    done
    return 0
}

fail() {
    echo "FAIL: $*" >&2
    e2e_report
    if [[ -n "${E2E_SHOT_ON_FAIL:-}" && -n "${DISPLAY:-}" ]]; then
        timeout 10 import -window root "$E2E_SHOT_ON_FAIL" 2>/dev/null || true
    fi
    exit 1
}

# ctest ends a test that outlives its TIMEOUT without a word from it. Given that limit as
# ORVANTO_E2E_TIMEOUT (the test's registration does), a watchdog says, 10 s before it, which
# step the script was in and ends the script and everything it started.
e2e_descendants() { # PID SKIP: PID's descendants, deepest first, without SKIP and its own
    local child
    for child in $(pgrep -P "$1"); do
        [[ "$child" == "$2" ]] && continue
        e2e_descendants "$child" "$2"
        echo "$child"
    done
}
e2e_watchdog() {
    set +e
    local limit=$1 script=$$ me=$BASHPID sleeper pids round
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep "$limit" </dev/null >/dev/null 2>&1 &
    sleeper=$!
    wait "$sleeper"
    # From here on nothing stops it: not the script's cleanup, nor a reader of its output gone.
    trap '' TERM PIPE
    : >"$E2E_TMP/timed-out"
    echo "TIMEOUT in step: $(cat "$E2E_TMP/step") (still running after $limit s; the test's limit is $ORVANTO_E2E_TIMEOUT s)" >&2
    e2e_report
    # The script handles its TERM once the command it waits for has gone; then it cleans up.
    kill -TERM "$script" 2>/dev/null
    for round in $(seq 25); do
        pids=$(e2e_descendants "$script" "$me")
        [[ -n "$pids" ]] || break
        # shellcheck disable=SC2086 # one pid a word
        if ((round < 20)); then kill -TERM $pids 2>/dev/null; else kill -KILL $pids 2>/dev/null; fi
        sleep 0.2
    done
}
e2e_terminated() {
    [[ -e "$E2E_TMP/timed-out" ]] || echo "FAIL: ended by SIGTERM in step: $(cat "$E2E_TMP/step")" >&2
    exit 1
}
if [[ -n "${ORVANTO_E2E_TIMEOUT:-}" ]]; then
    trap e2e_terminated TERM
    e2e_watchdog $((ORVANTO_E2E_TIMEOUT > 30 ? ORVANTO_E2E_TIMEOUT - 10 : ORVANTO_E2E_TIMEOUT * 2 / 3)) &
    E2E_PIDS+=("$!")
fi

# Deadlines for the waits below: e2e_deadline SECONDS starts one, e2e_in_time is true until it
# has passed. Time, not a count of rounds: on a loaded machine each round takes longer.
e2e_deadline() { E2E_DEADLINE=$((10#${EPOCHREALTIME//[!0-9]/} + $1 * 1000000)); }
e2e_in_time() { ((10#${EPOCHREALTIME//[!0-9]/} < E2E_DEADLINE)); }

# Polls COMMAND... until it succeeds, for up to SECONDS; fails saying it waited for WHAT, and
# what the command last saw if it put that in E2E_SEEN.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    e2e_doing "waiting for $what"
    e2e_deadline "$seconds"
    E2E_SEEN=
    until "$@"; do
        e2e_in_time || fail "waited $seconds s for $what${E2E_SEEN:+; last seen: $E2E_SEEN}"
        sleep 0.05
    done
    e2e_doing ""
}

# Checks COMMAND... again and again for SECONDS, failing as soon as it does not hold: for what
# must go on holding (a program that runs on, a window that stays away), where nothing marks
# the moment it would have stopped.
holds_for() {
    local seconds=$1 what=$2
    shift 2
    e2e_doing "watching for $seconds s that $what"
    e2e_deadline "$seconds"
    E2E_SEEN=
    while e2e_in_time; do
        "$@" || fail "$what: no longer so within $seconds s${E2E_SEEN:+; seen: $E2E_SEEN}"
        sleep 0.05
    done
    e2e_doing ""
}

# Starts Xvfb on a free display and openbox with window centring turned off, since
# openbox's default centres every window and a centring test could then not fail. Their
# output stays in the test's folder and is shown when the test fails; openbox gets a home
# and XDG folders of its own there, so parallel tests share no log, session or cache file.
start_x() {
    local fd_file="$E2E_TMP/display"
    e2e_doing "starting Xvfb"
    # The file is there before the server starts, so that it can be read at once.
    : >"$fd_file"
    # -noreset: by default the server resets when its last client leaves, and drops the
    # connections being opened meanwhile; the readiness probes below are such clients, and
    # openbox connecting during that reset exited with "Failed to open the display".
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fd_file" >"$E2E_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    E2E_PIDS+=("$XVFB_PID")
    # Xvfb writes the display's number once it listens; a newline ends it. Generous waits:
    # under a loaded machine (sanitizer builds, parallel tests) both start slowly.
    e2e_deadline 60
    until (($(wc -l <"$fd_file") > 0)); do
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb exited at start"
        e2e_in_time || fail "Xvfb did not start within 60 s"
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$fd_file")"
    e2e_doing "starting openbox on $DISPLAY"
    local wm_home="$E2E_TMP/openbox-home"
    mkdir -p "$wm_home"/{config,cache,data}
    sed 's|<center>yes</center>|<center>no</center>|' /etc/xdg/openbox/rc.xml >"$E2E_TMP/rc.xml"
    env -u SESSION_MANAGER HOME="$wm_home" XDG_CONFIG_HOME="$wm_home/config" XDG_CACHE_HOME="$wm_home/cache" \
        XDG_DATA_HOME="$wm_home/data" openbox --config-file "$E2E_TMP/rc.xml" >"$E2E_TMP/openbox.log" 2>&1 &
    WM_PID=$!
    E2E_PIDS+=("$WM_PID")
    # A window manager that died is told at once from one that is slow.
    e2e_deadline 60
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ! kill -0 "$WM_PID" 2>/dev/null; then
            local status=0
            wait "$WM_PID" || status=$?
            fail "openbox exited with status $status before it managed the display $DISPLAY"
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb on $DISPLAY exited before openbox was ready"
        e2e_in_time || fail "openbox (pid $WM_PID) still running but not ready on $DISPLAY after 60 s"
        sleep 0.05
    done
    # openbox names its check window before its event loop runs, and what reaches it meanwhile
    # may lie unread until something more comes: a window mapped then was seen left unmanaged
    # for good. It is ready once it has answered requests, here for one desktop more and back.
    local desktops
    wait_until 60 "openbox to set the number of desktops" e2e_desktops_set
    desktops=$(xprop -root _NET_NUMBER_OF_DESKTOPS | awk '{print $NF}')
    e2e_ask_desktops $((desktops + 1))
    e2e_ask_desktops "$desktops"
    e2e_doing ""
}
e2e_desktops_set() { xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | grep -q ' = [0-9]'; }
# Asks the window manager for N desktops, again each second, until it has made them.
e2e_desktops_made() {
    E2E_SEEN=$(xprop -root _NET_NUMBER_OF_DESKTOPS)
    [[ "$E2E_SEEN" == *" = $1" ]] && return 0
    ((E2E_ASKED++ % 20 != 0)) || wmctrl -n "$1"
    return 1
}
e2e_ask_desktops() {
    E2E_ASKED=0
    wait_until 60 "openbox to answer a request for $1 desktops" e2e_desktops_made "$1"
}

# Starts weston on its headless backend, a Wayland desktop with no X server, in a runtime
# folder of the test's own; exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY and unsets DISPLAY.
# Its screenshooter answers any client (--debug), for pictures of what it shows.
start_weston() {
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DISPLAY
    local socket=orvanto-e2e backend
    e2e_doing "starting weston"
    # The backend's name: a module's file name up to weston 11 (Debian 12 has 10), a short
    # name from weston 12, which still takes the file name; the Pixman renderer likewise.
    for backend in "--backend=headless-backend.so --use-pixman" "--backend=headless --renderer=pixman"; do
        # shellcheck disable=SC2086 # two options in one word
        HOME="$E2E_TMP" weston $backend --socket="$socket" --no-config --idle-time=0 --debug \
            --width=1024 --height=768 >"$E2E_TMP/weston.log" 2>&1 &
        WESTON_PID=$!
        e2e_deadline 60
        while [[ ! -S "$XDG_RUNTIME_DIR/$socket" ]] && kill -0 "$WESTON_PID" 2>/dev/null; do
            e2e_in_time || fail "weston (pid $WESTON_PID) still running but no socket after 60 s"
            sleep 0.05
        done
        if [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && kill -0 "$WESTON_PID" 2>/dev/null; then
            E2E_PIDS+=("$WESTON_PID")
            export WAYLAND_DISPLAY=$socket
            e2e_doing ""
            return 0
        fi
        # This backend's name was refused: weston has exited.
        wait "$WESTON_PID" 2>/dev/null || true
        rm -f "$XDG_RUNTIME_DIR/$socket" "$XDG_RUNTIME_DIR/$socket.lock"
    done
    fail "weston did not start on its headless backend"
}

# Starts a session bus and the accessibility bus on it, as a desktop session has them, so
# that the program is reached through AT-SPI as a screen reader reaches it.
start_accessibility_bus() {
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$E2E_TMP/session-bus" >"$E2E_TMP/dbus.log" 2>&1 &
    E2E_PIDS+=("$!")
    wait_until 10 "the session bus to listen" test -S "$E2E_TMP/session-bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/session-bus"
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/at-spi.log" 2>&1 &
    E2E_PIDS+=("$!")
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Puts a stand-in for the desktop's web-address opener first on PATH: it writes each call's
# arguments on a line of its own in $E2E_TMP/opened.
stand_in_opener() {
    mkdir -p "$E2E_TMP/bin"
    cat >"$E2E_TMP/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s\n' "\$*" >>"$E2E_TMP/opened"
STANDIN
    chmod +x "$E2E_TMP/bin/xdg-open"
    export PATH="$E2E_TMP/bin:$PATH"
}

# True once no stand-in opener (in FOLDER, $E2E_TMP/bin unless given) runs: the program starts
# each before it handles its next event, so once a later event has been handled and they have
# ended, the file holds every call made before that event.
openers_done() { ! pgrep -f "${1:-$E2E_TMP/bin}/" >/dev/null; }

# Starts the program in the background, in FOLDER ($E2E_TMP unless given); its pid is in APP_PID.
start_app() {
    [[ -x "$ORVANTO_BIN" ]] || fail "no program at $ORVANTO_BIN: run script/test, or set ORVANTO_BUILD to a build tree"
    e2e_doing "starting the program"
    (cd "${1:-$E2E_TMP}" && exec "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
}

# The titles of the shown windows of PID, for a message.
e2e_titles() {
    local win titles=()
    for win in $(xdotool search --all --onlyvisible --pid "$1" --name . 2>/dev/null); do
        titles+=("'$(window_title "$win")'")
    done
    echo "${titles[*]:-none}"
}

# Waits for a window of PID ($APP_PID unless given) whose title matches REGEX, shown and
# managed by the window manager, and puts its id in the variable VAR. Fails saying it waited
# for WHAT when none comes, and at once when the program ends meanwhile.
wait_window() {
    local var=$1 regex=$2 what=$3 pid=${4:-$APP_PID} id
    e2e_doing "waiting for $what"
    e2e_deadline "$E2E_PATIENCE"
    while :; do
        id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$regex" 2>/dev/null | head -n1) || true
        [[ -n "$id" ]] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $what"
        e2e_in_time || fail "waited $E2E_PATIENCE s for $what: no window of pid $pid titled /$regex/ shown; shown: $(e2e_titles "$pid")"
        sleep 0.05
    done
    printf -v "$var" '%s' "$id"
    e2e_doing ""
}

# True while a window of PID ($APP_PID unless given) whose title matches REGEX is shown.
window_shown() { [[ -n "$(xdotool search --all --onlyvisible --pid "${2:-$APP_PID}" --name "$1" 2>/dev/null)" ]]; }

# Starts the program in FOLDER ($E2E_TMP unless given), waits for its main window (in MAIN) to
# be shown and painted, and lets go of every modifier key, so that no key the X server holds
# changes what is typed.
start_main() {
    start_app "$@"
    wait_window MAIN '^Orvanto   Versión 1\.0\.8$' "the main window"
    wait_painted "$MAIN"
    xdotool keyup alt ctrl shift super
}

# Closes the main window as a user does (the window manager's close) and expects the program
# to end with status 0. WHAT names the moment in a failure.
close_main() {
    local what=${1:-closing the main window}
    e2e_doing "closing the main window"
    wmctrl -i -c "$MAIN"
    wait_exit "$APP_PID" "$E2E_PATIENCE"
    [[ "$EXIT_STATUS" == 0 ]] || fail "$what: exit status $EXIT_STATUS"
}

# Presses keys as a user does, each press given a moment before the next: a pace, not a wait
# (what a key does is waited for by what follows it).
key() {
    e2e_doing "pressing $*"
    xdotool key "$@"
    sleep 0.2
}

# Lets the toolkit's own timing of what the user does run out before the next key or click:
# the double-click time and the type-ahead's interval (0.4 s each), a mnemonic's animated
# click (0.1 s). A pace, not a wait: what the next input does is waited for by what follows.
outlast_toolkit_interval() {
    e2e_doing "letting the toolkit's interval pass"
    sleep 1
}

is_active() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }
# Brings a window to the front and waits until it is the active window; WHAT names it. (With
# --sync, xdotool would wait for ever for a window that cannot become active.)
activate() {
    local win=$1 what=${2:-the window $1} round=0
    e2e_doing "waiting for $what to become the active window"
    e2e_deadline "$E2E_PATIENCE"
    until is_active "$win"; do
        # Asked again every second: a request made while the window manager was busy may be lost.
        ((round++ % 20 != 0)) || xdotool windowactivate "$win" 2>/dev/null || true
        e2e_in_time || fail "waited $E2E_PATIENCE s for $what to become the active window; active: $(xdotool getactivewindow 2>/dev/null)"
        sleep 0.05
    done
    e2e_doing ""
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# Waits until a window is out of sight (hidden or gone); fails with WHAT.
wait_hidden() {
    e2e_doing "waiting for window $1 to be hidden"
    e2e_deadline "$E2E_PATIENCE"
    while viewable "$1"; do
        e2e_in_time || fail "$2 (still shown after $E2E_PATIENCE s)"
        sleep 0.05
    done
    e2e_doing ""
}
# Waits until a window is in sight; fails with WHAT.
wait_viewable() {
    e2e_doing "waiting for window $1 to be shown"
    e2e_deadline "$E2E_PATIENCE"
    until viewable "$1"; do
        e2e_in_time || fail "$2 (not shown after $E2E_PATIENCE s)"
        sleep 0.05
    done
    e2e_doing ""
}

# The window's title, read as UTF-8.
window_title() {
    xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}

# The client area as "WIDTHxHEIGHT".
client_size() {
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# The client area's top-left corner on the screen as "X Y".
client_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}'
}

# Clicks at a point of a window's client area, given in its own pixels.
click_in() {
    local win=$1 x=$2 y=$3 ox oy
    read -r ox oy <<<"$(client_origin "$win")"
    xdotool mousemove $((ox + x)) $((oy + y)) click 1
}

# Waits up to SECONDS for PID to exit; sets EXIT_STATUS to its status, or "running".
# Not for use in $(...): a subshell cannot wait for the test's own children.
wait_exit() {
    local pid=$1 seconds=$2
    EXIT_STATUS=running
    e2e_doing "waiting up to $seconds s for pid $pid to end"
    e2e_deadline "$seconds"
    while kill -0 "$pid" 2>/dev/null; do
        e2e_in_time || { e2e_doing ""; return 0; }
        sleep 0.05
    done
    EXIT_STATUS=0
    wait "$pid" || EXIT_STATUS=$?
    e2e_doing ""
}

# Waits for a window's title to read exactly TEXT.
wait_title() {
    local win=$1 text=$2
    e2e_doing "waiting for the title '$text'"
    e2e_deadline "$E2E_PATIENCE"
    until [[ "$(window_title "$win")" == "$text" ]]; do
        e2e_in_time || fail "title is '$(window_title "$win")', not '$text' (waited $E2E_PATIENCE s; shown: $(e2e_titles "${APP_PID:-}"))"
        sleep 0.05
    done
    e2e_doing ""
}

# Waits until the main window has been painted: its line (8,168 to 200,168, in pixels of the
# window's own scale, QT_SCALE_FACTOR) is drawn last.
e2e_line_drawn() {
    local x y above
    read -r x y above <<<"$(awk -v n="${QT_SCALE_FACTOR:-1}" 'BEGIN { printf "%d %d %d", 100 * n, 168 * n, 165 * n }')"
    import -window "$1" "$E2E_TMP/painted.png" 2>/dev/null && [[ -s "$E2E_TMP/painted.png" ]] &&
        [[ $(convert "$E2E_TMP/painted.png" -format "%[hex:p{$x,$y}]" info:) != \
            $(convert "$E2E_TMP/painted.png" -format "%[hex:p{$x,$above}]" info:) ]]
}
wait_painted() { wait_until "$E2E_PATIENCE" "the main window painted, its line drawn" e2e_line_drawn "$1"; }

# Records a window's structure events (map, unmap, configure) with xev into
# $E2E_TMP/xev-WIN.log, from the moment this returns: a property set on the window as a probe
# until xev reports it shows that xev listens.
watch_events() {
    local win=$1 log="$E2E_TMP/xev-$1.log"
    xev -id "$win" -event structure -event property >"$log" 2>&1 &
    E2E_PIDS+=("$!")
    wait_until "$E2E_PATIENCE" "xev to report the events of window $win" e2e_probe_seen "$win" "$log"
}
e2e_probe_seen() {
    xprop -id "$1" -f _ORVANTO_E2E_PROBE 32c -set _ORVANTO_E2E_PROBE 1
    grep -q _ORVANTO_E2E_PROBE "$2"
}

# Screenshot of a window into the test's folder, and into E2E_SHOT_DIR when that is set.
shot() {
    import -window "$1" "$E2E_TMP/$2.png"
    [[ -z "${E2E_SHOT_DIR:-}" ]] || cp "$E2E_TMP/$2.png" "$E2E_SHOT_DIR/"
}

# The selected entry of a list, found by the selection's colour (blue) in a column near
# the list's right edge, left of its scroll bar: prints "TOP HEIGHT" in pixels of the
# window's client area. The list is given in the window's pixels: X Y WIDTH HEIGHT.
selected_band() {
    local win=$1 x=$2 y=$3 w=$4 h=$5 ox oy
    read -r ox oy <<<"$(client_origin "$win")"
    import -window root "$E2E_TMP/band.png"
    convert "$E2E_TMP/band.png" -crop "1x$((h - 4))+$((ox + x + w - 24))+$((oy + y + 2))" +repage txt:- |
        awk -v top0=$((y + 2)) -F'[ ,:()]+' \
            'NR > 1 && $5 > 150 && $3 < 100 && $5 - $3 > 80 { if (first == "") first = $2; last = $2 }
             END { if (first != "") print first + top0, last - first + 1 }'
}

# How many pixels of two pictures differ, beyond an optional fuzz (say 25%). `compare -metric AE`
# prints the count alone (ImageMagick 6) or followed by its share of the picture, "N (0.01)",
# and may print it as a fraction or with an exponent (ImageMagick 7); a part of a pixel counts
# as a whole one. Prints nothing, with compare's words on stderr, when it could not compare.
differing_pixels() {
    local out count
    out=$(compare -metric AE ${3:+-fuzz "$3"} "$1" "$2" null: 2>&1) || true
    count=$(awk 'NR == 1 && $1 ~ /^[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?$/ {
                     n = $1 + 0; c = int(n); if (c < n) c++; print c }' <<<"$out")
    [[ -n "$count" ]] || { echo "compare $1 $2: $out" >&2; return 1; }
    echo "$count"
}
