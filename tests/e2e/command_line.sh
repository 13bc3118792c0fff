# SPDX-License-Identifier: MIT
# The program reads no command line: the toolkit's own options (right-to-left layout, a
# style, a style sheet, a geometry, a title, another platform) change nothing, to the
# pixel. The platform is still chosen through QT_QPA_PLATFORM.
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x
xdotool mousemove 0 0

# The main window as it comes up: title, client area, place and picture.
look() {
    local name=$1
    shift
    (cd "$E2E_TMP" && exec "$ORVANTO_BIN" "$@") >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
    step "the main window with: ${*:-no options}"
    wait_window MAIN '^Orvanto' "a main window on this display with: ${*:-no options}"
    activate "$MAIN" "the main window"
    wait_painted "$MAIN"
    LOOK="$(window_title "$MAIN") $(client_size "$MAIN") $(client_origin "$MAIN")"
    shot "$MAIN" "$name"
    close_main "exit with: ${*:-no options}"
}

look command-line-none
plain=$LOOK
echo '* { background: red; color: yellow; }' >"$E2E_TMP/red.qss"
for options in "-reverse" "-style windows" "-stylesheet $E2E_TMP/red.qss" \
    "-geometry 200x120+10+10 -qwindowgeometry 200x120+10+10" "-title Otro -qwindowtitle Otro" \
    "-platform offscreen" "-reverse -style windows -platform minimal"; do
    # shellcheck disable=SC2086 # each option and its value are words of their own
    look command-line-given $options
    [[ "$LOOK" == "$plain" ]] || fail "with $options: '$LOOK', without: '$plain'"
    differ=$(differing_pixels "$E2E_TMP/command-line-none.png" "$E2E_TMP/command-line-given.png") || true
    [[ "$differ" == 0 ]] || fail "with $options the window looks different: $differ pixels"
done

# QT_QPA_PLATFORM still chooses: offscreen shows nothing here and runs on; a platform
# that does not exist is refused by the toolkit, by name.
step "QT_QPA_PLATFORM=offscreen"
(cd "$E2E_TMP" && QT_QPA_PLATFORM=offscreen exec "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS+=("$APP_PID")
runs_unseen() {
    kill -0 "$APP_PID" 2>/dev/null || { E2E_SEEN="the program ended"; return 1; }
    ! window_shown . || { E2E_SEEN="a window on the X display"; return 1; }
}
holds_for 2 "QT_QPA_PLATFORM=offscreen: the program runs on, with no window on the X display" runs_unseen
kill "$APP_PID"
step "QT_QPA_PLATFORM=nosuchplatform"
status=0
(cd "$E2E_TMP" && QT_QPA_PLATFORM=nosuchplatform timeout 20 "$ORVANTO_BIN") >"$E2E_TMP/out" 2>&1 || status=$?
[[ $status -ne 0 && $status -ne 124 ]] || fail "QT_QPA_PLATFORM=nosuchplatform: exit status $status"
grep -q nosuchplatform "$E2E_TMP/out" || fail "QT_QPA_PLATFORM=nosuchplatform: $(cat "$E2E_TMP/out")"
echo "PASS"
