# SPDX-License-Identifier: MIT
# The toolkit reads no command line: its own options (right-to-left layout, a style, a style
# sheet, a geometry, a title, another platform) change nothing, to the pixel, with or without
# a file given, while the file given opens. The platform is still chosen through
# QT_QPA_PLATFORM.
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/lib.sh"
start_x
xdotool mousemove 0 0

# The main window as it comes up (with the title TITLE, when set): title, client area, place
# and picture.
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
    [[ -z "${TITLE:-}" ]] || wait_title "$MAIN" "$TITLE"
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

# A file given opens, and the toolkit's options after it change nothing; an option first
# leaves the whole line unread, since an option's value could not be told from a name.
mkdir "$E2E_TMP/iconos"
cp "$ORVANTO_SOURCE/resources/box.ico" "$E2E_TMP/iconos/caja.ico"
TITLE="Orvanto - Versión 1.0.8 caja.ico" look command-line-file iconos/caja.ico
file=$LOOK
[[ "$file" == "Orvanto - Versión 1.0.8 caja.ico "* ]] || fail "with a file given: '$file'"
for options in "-reverse" "-style windows -stylesheet $E2E_TMP/red.qss" "-geometry 200x120+10+10 -title Otro"; do
    # shellcheck disable=SC2086 # each option and its value are words of their own
    TITLE="Orvanto - Versión 1.0.8 caja.ico" look command-line-given iconos/caja.ico $options
    [[ "$LOOK" == "$file" ]] || fail "with iconos/caja.ico $options: '$LOOK', without the options: '$file'"
    differ=$(differing_pixels "$E2E_TMP/command-line-file.png" "$E2E_TMP/command-line-given.png") || true
    [[ "$differ" == 0 ]] || fail "with iconos/caja.ico $options the window looks different: $differ pixels"
done
# The folder list now shows the folder of icons: looked at again without options.
look command-line-none
plain=$LOOK
look command-line-given -reverse iconos/caja.ico
[[ "$LOOK" == "$plain" ]] || fail "with -reverse iconos/caja.ico: '$LOOK', without: '$plain'"
differ=$(differing_pixels "$E2E_TMP/command-line-none.png" "$E2E_TMP/command-line-given.png") || true
[[ "$differ" == 0 ]] || fail "with -reverse iconos/caja.ico the window looks different: $differ pixels"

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
