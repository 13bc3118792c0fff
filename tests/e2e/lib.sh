# SPDX-License-Identifier: MIT
# Shared helpers for the end-to-end tests: a private X server with openbox, the
# program started as a user would, and its windows found and read with X tools.
set -euo pipefail

# ctest hands each script the program and its settings. Run by hand (bash tests/e2e/NAME.sh),
# a script finds them in a build tree of this checkout: ORVANTO_BUILD if set, else build/test,
# else build/release; the settings come from the program's own build tree.
: "${ORVANTO_SOURCE:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
if [[ -z "${ORVANTO_BIN:-}" ]]; then
    if [[ -z "${ORVANTO_BUILD:-}" ]]; then
        for ORVANTO_BUILD in "$ORVANTO_SOURCE/build/test" "$ORVANTO_SOURCE/build/release"; do
            [[ -x "$ORVANTO_BUILD/app/orvanto" ]] && break
        done
    fi
    # Scripts that start no program (the benchmarks' helpers) need none; start_app says so.
    ORVANTO_BIN=$ORVANTO_BUILD/app/orvanto
fi
if [[ -z "${ORVANTO_WEBSITE:-}" ]]; then
    ORVANTO_WEBSITE=$(sed -n 's/^ORVANTO_WEBSITE:[A-Z]*=//p' "$(dirname "$ORVANTO_BIN")/../CMakeCache.txt" 2>/dev/null || true)
fi
export ORVANTO_SOURCE ORVANTO_BIN ORVANTO_WEBSITE

E2E_TMP=$(mktemp -d)
E2E_PIDS=()

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -s "$E2E_TMP/app.log" ]] && { echo "--- program output:" >&2; tail -n 40 "$E2E_TMP/app.log" >&2; }
    local log
    for log in xvfb openbox weston; do
        [[ -s "$E2E_TMP/$log.log" ]] && { echo "--- $log output:" >&2; tail -n 20 "$E2E_TMP/$log.log" >&2; }
    done
    if [[ -n "${E2E_SHOT_ON_FAIL:-}" && -n "${DISPLAY:-}" ]]; then
        import -window root "$E2E_SHOT_ON_FAIL" 2>/dev/null || true
    fi
    exit 1
}

# Starts Xvfb on a free display and openbox with window centring turned off, since
# openbox's default centres every window and a centring test could then not fail. Their
# output stays in the test's folder and is shown when the test fails; openbox gets a home
# and XDG folders of its own there, so parallel tests share no log, session or cache file.
start_x() {
    local fd_file="$E2E_TMP/display" i
    # -noreset: by default the server resets when its last client leaves, and drops the
    # connections being opened meanwhile; the readiness probes below are such clients, and
    # openbox connecting during that reset exited with "Failed to open the display".
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fd_file" >"$E2E_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    E2E_PIDS+=("$XVFB_PID")
    # Xvfb writes the display's number once it listens; a newline ends it.
    for i in $(seq 1200); do
        (($(wc -l <"$fd_file") > 0)) && break
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb exited at start"
        sleep 0.05
    done
    (($(wc -l <"$fd_file") > 0)) || fail "Xvfb did not start within 60 s"
    export DISPLAY=":$(head -n1 "$fd_file")"
    local wm_home="$E2E_TMP/openbox-home"
    mkdir -p "$wm_home"/{config,cache,data}
    sed 's|<center>yes</center>|<center>no</center>|' /etc/xdg/openbox/rc.xml >"$E2E_TMP/rc.xml"
    env -u SESSION_MANAGER HOME="$wm_home" XDG_CONFIG_HOME="$wm_home/config" XDG_CACHE_HOME="$wm_home/cache" \
        XDG_DATA_HOME="$wm_home/data" openbox --config-file "$E2E_TMP/rc.xml" >"$E2E_TMP/openbox.log" 2>&1 &
    WM_PID=$!
    E2E_PIDS+=("$WM_PID")
    # Generous waits: under a loaded machine (sanitizer builds, parallel tests) both start
    # slowly. A window manager that died is told at once from one that is slow.
    for i in $(seq 1200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        if ! kill -0 "$WM_PID" 2>/dev/null; then
            local status=0
            wait "$WM_PID" || status=$?
            fail "openbox exited with status $status before it managed the display $DISPLAY"
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb on $DISPLAY exited before openbox was ready"
        sleep 0.05
    done
    fail "openbox (pid $WM_PID) still running but not ready on $DISPLAY after 60 s"
}

# Starts weston on its headless backend, a Wayland desktop with no X server, in a runtime
# folder of the test's own; exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY and unsets DISPLAY.
# Its screenshooter answers any client (--debug), for pictures of what it shows.
start_weston() {
    export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DISPLAY
    local socket=orvanto-e2e backend i
    # The backend's name: a module's file name up to weston 11 (Debian 12 has 10), a short
    # name from weston 12, which still takes the file name; the Pixman renderer likewise.
    for backend in "--backend=headless-backend.so --use-pixman" "--backend=headless --renderer=pixman"; do
        # shellcheck disable=SC2086 # two options in one word
        HOME="$E2E_TMP" weston $backend --socket="$socket" --no-config --idle-time=0 --debug \
            --width=1024 --height=768 >"$E2E_TMP/weston.log" 2>&1 &
        WESTON_PID=$!
        for i in $(seq 600); do
            [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && break
            kill -0 "$WESTON_PID" 2>/dev/null || break
            sleep 0.05
        done
        if [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && kill -0 "$WESTON_PID" 2>/dev/null; then
            E2E_PIDS+=("$WESTON_PID")
            export WAYLAND_DISPLAY=$socket
            return 0
        fi
        kill "$WESTON_PID" 2>/dev/null || true
        wait "$WESTON_PID" 2>/dev/null || true
        rm -f "$XDG_RUNTIME_DIR/$socket" "$XDG_RUNTIME_DIR/$socket.lock"
    done
    fail "weston did not start on its headless backend"
}

# Starts a session bus and the accessibility bus on it, as a desktop session has them, so
# that the program is reached through AT-SPI as a screen reader reaches it.
start_accessibility_bus() {
    local i
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$E2E_TMP/session-bus" >"$E2E_TMP/dbus.log" 2>&1 &
    E2E_PIDS+=("$!")
    for i in $(seq 200); do [[ -S "$E2E_TMP/session-bus" ]] && break; sleep 0.05; done
    [[ -S "$E2E_TMP/session-bus" ]] || fail "the session bus did not start"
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

# Starts the program in the background; its pid is in APP_PID.
start_app() {
    [[ -x "$ORVANTO_BIN" ]] || fail "no program at $ORVANTO_BIN: run script/test, or set ORVANTO_BUILD to a build tree"
    (cd "${1:-$E2E_TMP}" && exec "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
}

# Prints the id of the visible window of PID whose title matches the regex.
find_window() {
    local pid=$1 regex=$2
    timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid" --name "$regex" 2>/dev/null | head -n1
}

# The window's title, read as UTF-8.
window_title() {
    xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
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

# Waits up to $2 seconds for PID to exit; sets EXIT_STATUS to its status, or "running".
# Not for use in $(...): a subshell cannot wait for the test's own children.
wait_exit() {
    local pid=$1 seconds=$2 i
    EXIT_STATUS=running
    for i in $(seq $((seconds * 20))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            EXIT_STATUS=0
            wait "$pid" || EXIT_STATUS=$?
            return 0
        fi
        sleep 0.05
    done
}

# Waits up to 20 s for a window's title to read exactly $2.
wait_title() {
    local win=$1 text=$2 i
    for i in $(seq 400); do
        [[ "$(window_title "$win")" == "$text" ]] && return 0
        sleep 0.05
    done
    fail "title is '$(window_title "$win")', not '$text'"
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
