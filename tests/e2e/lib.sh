# SPDX-License-Identifier: MIT
# Shared helpers for the end-to-end tests: a private X server with openbox, the
# program started as a user would, and its windows found and read with X tools.
set -euo pipefail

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
    if [[ -n "${E2E_SHOT_ON_FAIL:-}" && -n "${DISPLAY:-}" ]]; then
        import -window root "$E2E_SHOT_ON_FAIL" 2>/dev/null || true
    fi
    exit 1
}

# Starts Xvfb on a free display and openbox with window centring turned off, since
# openbox's default centres every window and a centring test could then not fail.
start_x() {
    local fd_file="$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    E2E_PIDS+=("$XVFB_PID")
    local i
    for i in $(seq 600); do [[ -s "$fd_file" ]] && break; sleep 0.05; done
    [[ -s "$fd_file" ]] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$fd_file")"
    sed 's|<center>yes</center>|<center>no</center>|' /etc/xdg/openbox/rc.xml >"$E2E_TMP/rc.xml"
    openbox --config-file "$E2E_TMP/rc.xml" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    # Generous waits: under a loaded machine (sanitizer builds, parallel tests) both start slowly.
    for i in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

# Starts the program in the background; its pid is in APP_PID.
start_app() {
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
