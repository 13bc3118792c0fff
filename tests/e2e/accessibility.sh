# SPDX-License-Identifier: MIT
# The program as a screen reader meets it, read over AT-SPI with the desktop's own client: each
# window's tree, the focus events Tab raises, and the actions that stand for mouse clicks,
# called through the bus. With ORVANTO_A11Y_WALK=FILE the walks are also written to FILE.
CLIENT="$(dirname "$0")/atspi_client.py"
LAUNCHER=/usr/libexec/at-spi-bus-launcher
# Debian's own interpreter: another python3 on PATH may lack the bindings.
PY=/usr/bin/python3
if ! command -v dbus-run-session >/dev/null || [[ ! -x "$LAUNCHER" ]] || ! "$PY" -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: dbus-run-session, at-spi2-core or python3-pyatspi missing"
    exit 77
fi
# A session bus of the test's own, gone with the test; the helpers are taken up inside it.
if [[ -z "${E2E_IN_SESSION:-}" ]]; then
    E2E_IN_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
: "${ORVANTO_WEBSITE:?the configured website address}"

stand_in_opener
start_x
# The accessibility bus, started at once as a desktop session starts it; it also publishes its
# address on the root window.
"$LAUNCHER" --launch-immediately >"$E2E_TMP/a11y-bus.log" 2>&1 &
E2E_PIDS+=("$!")
bus_published() { xprop -root AT_SPI_BUS 2>/dev/null | grep -q '= "'; }
wait_until "$E2E_PATIENCE" "the accessibility bus to publish its address on the root window" bus_published

folder="$E2E_TMP/iconos"
mkdir -p "$folder/sub/deeper" "$folder/otra"
cp "$ORVANTO_SOURCE/resources/box.ico" "$ORVANTO_SOURCE/resources/book.ico" "$folder/"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# A runtime folder of the test's own, so that Qt makes none in /tmp.
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_main "$folder"
activate "$MAIN" "the main window"

client() { "$PY" "$CLIENT" "$@" 2>"$E2E_TMP/client.err" || fail "client $*: $(cat "$E2E_TMP/client.err")"; }
record() {
    local title=$1 file=$2
    client walk "$APP_PID" "$title" >"$E2E_TMP/$file"
    [[ -z "${ORVANTO_A11Y_WALK:-}" ]] || { echo "=== $title ($3)"; cat "$E2E_TMP/$file"; } >>"$ORVANTO_A11Y_WALK"
}
step "the main window at start"
record 'Orvanto   Versión 1.0.8' walk-start.txt "at start"
# Every state, those that say what is in sight ("showing", "visible") too.
record_all() {
    client walk "$APP_PID" "$1" all >"$E2E_TMP/$2"
    [[ -z "${ORVANTO_A11Y_WALK:-}" ]] || { echo "=== $1 ($3, every state)"; cat "$E2E_TMP/$2"; } >>"$ORVANTO_A11Y_WALK"
}
record_all 'Orvanto   Versión 1.0.8' walk-start-all.txt "at start"
# The drive list dropped down by its action, as a screen reader drops it: its entries are there
# then, and in sight; Esc closes it, and the focus stays on it.
step "the drive list dropped down by its action"
# The drive list's line of a walk of the main window (every state with "all") into FILE.
drive_list_line() {
    "$PY" "$CLIENT" walk "$APP_PID" 'Orvanto   Versión 1.0.8' "${@:2}" >"$E2E_TMP/$1" 2>"$E2E_TMP/client.err" || {
        E2E_SEEN=$(cat "$E2E_TMP/client.err")
        return 1
    }
    E2E_SEEN=$(grep "^  combo box 'Unidades' " "$E2E_TMP/$1")
}
dropped() { drive_list_line walk-drop.txt all && [[ "$E2E_SEEN" == *expanded* ]]; }
closed() { drive_list_line walk-closed.txt && [[ "$E2E_SEEN" == *collapsed* ]]; }
client act "$APP_PID" 'Orvanto   Versión 1.0.8' 'combo box' Unidades >/dev/null
wait_until "$E2E_PATIENCE" "the drive list's action to drop it down" dropped
key Escape
wait_until "$E2E_PATIENCE" "Esc to close the drive list" closed
grep -q "^  combo box 'Unidades' \[[^]]*focused" "$E2E_TMP/walk-closed.txt" ||
    fail "Esc took the focus from the drive list:"$'\n'"$(cat "$E2E_TMP/walk-closed.txt")"
client focus "$APP_PID" 'Orvanto   Versión 1.0.8' Tab Tab Tab Tab Tab Tab >"$E2E_TMP/focus-start.txt"
[[ -z "${ORVANTO_A11Y_WALK:-}" ]] || { echo "=== Tab from the drive list, at start"; cat "$E2E_TMP/focus-start.txt"; } >>"$ORVANTO_A11Y_WALK"

# The sample-icon panel (8,40; 185 x 121) shows that it has the focus: dark dots along its top
# edge, which shows the window's colour while another control has the focus.
dark_dots() {
    import -window "$MAIN" "$E2E_TMP/panel.png"
    convert "$E2E_TMP/panel.png" -crop 185x1+8+40 +repage -colorspace Gray txt:- |
        awk -F'[()]' 'NR > 1 && $2 + 0 < 100 { n++ } END { print n + 0 }'
}
panel_marked() {
    local dots
    dots=$(dark_dots)
    E2E_SEEN="$dots dark pixels on its edge"
    ((dots > 40))
}
panel_unmarked() {
    local dots
    dots=$(dark_dots)
    E2E_SEEN="$dots dark pixels on its edge"
    ((dots == 0))
}
step "the sample-icon panel's focus"
panel_unmarked || fail "the panel's edge is marked before it has the focus ($E2E_SEEN)"
xdotool key Tab Tab Tab Tab Tab
wait_until "$E2E_PATIENCE" "the panel, given the focus, to show it along its edge" panel_marked
shot "$MAIN" accessibility-panel-focus
xdotool key Tab # round to the drive list
wait_until "$E2E_PATIENCE" "the panel's edge unmarked once the focus has gone round to the drive list" panel_unmarked

# box.ico chosen from the keyboard: Tab to the file list, Down twice (book.ico, box.ico), on to
# "Acerca de.." and back.
step "box.ico chosen from the keyboard"
client focus "$APP_PID" 'Orvanto   Versión 1.0.8' Tab Tab Down Down Tab shift+Tab >"$E2E_TMP/focus-file.txt"
[[ -z "${ORVANTO_A11Y_WALK:-}" ]] || { echo "=== from the drive list: Tab Tab Down Down Tab shift+Tab"; cat "$E2E_TMP/focus-file.txt"; } >>"$ORVANTO_A11Y_WALK"
record 'Orvanto - Versión 1.0.8 box.ico' walk-chosen.txt "box.ico chosen, the file list focused"
record_all 'Orvanto - Versión 1.0.8 box.ico' walk-chosen-all.txt "box.ico chosen"
client focus "$APP_PID" 'Orvanto - Versión 1.0.8 box.ico' shift+Tab >"$E2E_TMP/focus-dir.txt"
record 'Orvanto - Versión 1.0.8 box.ico' walk-dir.txt "the folder list focused"

# The test window, the colour dialog and the About dialog, opened as a screen reader user would.
open_window() {
    local title=$1 role=$2 name=$3 into=$4 how
    how=$(client act "$APP_PID" "$5" "$role" "$name")
    [[ -n "$how" ]] || fail "no action on $role '$name'"
    wait_window OPENED "$into" "'$title', opened by $how on $role '$name'"
}

# Each row: the recorded file, whether the line is to be there (+) or not (-), a regular
# expression over one line of it, and what it means.
check_table() {
    local file pattern meaning sign
    while IFS='|' read -r file sign pattern meaning; do
        [[ -n "$file" ]] || continue
        if grep -Eq -- "$pattern" "$E2E_TMP/$file"; then
            [[ "$sign" == "+" ]] || fail "$meaning: '$pattern' in $file:"$'\n'"$(cat "$E2E_TMP/$file")"
        else
            [[ "$sign" == "-" ]] || fail "$meaning: no '$pattern' in $file:"$'\n'"$(cat "$E2E_TMP/$file")"
        fi
    done
}
# Entries that claim the focus, leaving out what lies under a closed drop-down list (newer
# toolkits list its pop-up, off screen, with its own current entry).
focused_entries() {
    awk 'BEGIN { skip = -1 }
         { match($0, /^ */); depth = RLENGTH }
         skip >= 0 && depth > skip { next }
         { skip = -1 }
         /^ *combo box .*\[[^]]*collapsed/ { skip = depth }
         /^ *list item .*\[[^]]*focused/ { n++ }
         END { print n + 0 }' "$E2E_TMP/$1"
}

step "the other windows opened through their actions"
shot "$MAIN" accessibility-chosen
open_window Prueba image Normal '^Prueba$' 'Orvanto - Versión 1.0.8 box.ico'
test_win=$OPENED
record Prueba walk-test.txt "opened by its action on Normal"
open_window 'Selecciona color' frame Prueba '^Selecciona color$' Prueba
activate "$OPENED" "the colour dialog"
xdotool key Escape
wait_hidden "$OPENED" "Esc did not close the colour dialog"
wmctrl -i -c "$test_win"
wait_hidden "$test_win" "the close box did not hide the test window"
open_window 'Acerca de Orvanto' 'push button' 'Acerca de..' '^Acerca de Orvanto$' 'Orvanto - Versión 1.0.8 box.ico'
record 'Acerca de Orvanto' walk-about.txt "opened by Acerca de.."
record_all 'Acerca de Orvanto' walk-about-all.txt "opened by Acerca de.."
client act "$APP_PID" 'Acerca de Orvanto' link "$(sed -n "s/^ *link '\([^']*\)'.*/\1/p" "$E2E_TMP/walk-about.txt")" >/dev/null
wait_until "$E2E_PATIENCE" "the link's action to call the desktop's opener" test -s "$E2E_TMP/opened"
cp "$E2E_TMP/opened" "$E2E_TMP/opened.txt"
site=${ORVANTO_WEBSITE//./\\.}
check_table <<TABLE
walk-start.txt|+|^  combo box 'Unidades' \[[^]]*focused|the drive list is named by what it lists, and has the focus at start
walk-start.txt|-|"Unidades"|the drive list's name is no longer its description
walk-start.txt|+|^    list item 'iconos' \[expandable expanded focusable selectable selected\]|the open folder: open, chosen, without the focus
walk-start.txt|+|^    list item '/' \[expandable expanded |the drive's root is open too
walk-start.txt|+|^    list item 'sub' \[collapsed expandable focusable selectable\]|a subfolder is closed
walk-start.txt|-|^  image 'Normal' .*\{Press|the preview beneath the sample-icon panel takes no click
walk-start.txt|+|^  image 'Íconos de muestra' \[focusable\]|the panel takes the focus
focus-start.txt|+|^Tab -> list 'Carpetas' then list item 'iconos'$|tabbing into the folder list tells its open folder
focus-start.txt|+|^Tab -> list 'Archivos'$|the file list with nothing chosen is told alone
focus-start.txt|+|^Tab -> image 'Íconos de muestra'$|Tab reaches the panel after "Cerrar"
focus-start.txt|+|^Tab -> combo box 'Unidades'$|and goes round to the drive list
focus-file.txt|+|^Down -> list item 'box.ico'$|the keys move through the files
focus-file.txt|+|^shift\+Tab -> list 'Archivos' then list item 'box.ico'$|tabbing back into the file list tells the chosen file
walk-chosen.txt|+|^    list item 'box.ico' \[focusable focused selectable selected\]|the chosen file has the focus
walk-chosen.txt|+|^    list item 'iconos' \[expandable expanded focusable selectable selected\]|the folder list's entry has none while the file list has it
walk-chosen.txt|+|^  image 'Normal' "Normal" \[\] \{Press|the uncovered preview is pressed as a click
walk-chosen.txt|-|^  image '2.7 x' .*\{Press|the enlarged preview reacts to no click
walk-dir.txt|+|^    list item 'iconos' \[expandable expanded focusable focused selectable selected\]|back in the folder list, its open folder has the focus
walk-dir.txt|+|^    list item 'box.ico' \[focusable selectable selected\]|and the file stays chosen, without the focus
walk-test.txt|+|^frame 'Prueba' \[[^]]*\] \{Press|the test window's surface is pressed as a click
walk-test.txt|-|^  image 'Ícono de prueba' .*\{Press|its picture box takes no click
walk-about.txt|+|^dialog 'Acerca de Orvanto' \[|the About dialog is a dialog
walk-about-all.txt|-|Info\. del sistema|the hidden system information button is not there
walk-about-all.txt|+|^  push button 'Aceptar' \[[^]]*showing|"Aceptar" is
walk-start-all.txt|-|^  image 'Normal' .*\[[^]]*showing|the preview beneath the sample-icon panel is not showing
walk-start-all.txt|-|^  image 'Normal' .*\[[^]]*visible|the preview beneath the sample-icon panel is not visible
walk-start-all.txt|-|^  image '2\.7 x' .*\[[^]]*showing|the enlarged preview beneath the panel is not showing
walk-start-all.txt|-|^  image '2\.7 x' .*\[[^]]*visible|the enlarged preview beneath the panel is not visible
walk-start-all.txt|-|^  image 'Reducido' .*\[[^]]*showing|the reduced preview beneath the panel is not showing
walk-start-all.txt|-|^  image 'Reducido' .*\[[^]]*visible|the reduced preview beneath the panel is not visible
walk-start-all.txt|-|^  label '' \[[^]]*showing|the empty count beneath the panel is not showing
walk-start-all.txt|-|^  label '' \[[^]]*visible|the empty count beneath the panel is not visible
walk-start-all.txt|-|^    image ''|no sample picture goes unnamed
walk-start-all.txt|+|^    image 'Papelera' \[[^]]*showing|the waste bin is named
walk-start-all.txt|+|^    image 'Sobre' \[[^]]*showing|the envelope is named
walk-start-all.txt|+|^    image 'Ícono del programa' \[[^]]*showing|the program's icon is named
walk-start-all.txt|+|^    image 'Libro' \[[^]]*showing|the book is named
walk-start-all.txt|+|^    image 'Figura' \[[^]]*showing|the figure is named
walk-start-all.txt|+|^    image 'Cubos' \[[^]]*showing|the cubes are named
walk-start-all.txt|+|^  combo box 'Unidades' \[collapsed |the drive list is closed
walk-start-all.txt|-|^    list '|nothing of the closed drive list's drop-down is there
walk-start-all.txt|-|^      list item|no entry of the closed drive list is there
walk-drop.txt|+|^      list item '/' \[[^]]*showing|dropped down, the drive list's entries are there and in sight
walk-chosen-all.txt|+|^  image 'Normal' "Normal" \[[^]]*showing|uncovered, the preview is in sight
walk-chosen-all.txt|+|^  label '2 ìconos\.' \[[^]]*showing|uncovered, the count is in sight
walk-chosen-all.txt|-|Íconos de muestra|the hidden sample-icon panel is not there
walk-about.txt|+|^  link 'Autor: [^']*' "Click para visitar mi Website" \[[^]]*\] \{Press: $site|the author line is a link to the website
opened.txt|+|^$site$|the link's action opens the website
TABLE
for file in walk-start.txt walk-chosen.txt walk-dir.txt; do
    (($(focused_entries "$file") <= 1)) || fail "more than one entry claims the focus in $file:"$'\n'"$(cat "$E2E_TMP/$file")"
done

# Outside a desktop session's environment: no DBUS_SESSION_BUS_ADDRESS and no bus in the
# runtime folder, as under su or in an X session whose bus X11 autolaunch publishes on the
# display. The program launches no bus of its own, yet takes the one the display names, and a
# screen reader finds it there.
step "outside a desktop session's environment"
"$PY" "$(dirname "$0")/publish_session_bus.py" "$DBUS_SESSION_BUS_ADDRESS" >"$E2E_TMP/publish.log" 2>&1 &
E2E_PIDS+=("$!")
published() { E2E_SEEN=$(cat "$E2E_TMP/publish.log" 2>/dev/null); grep -qs published "$E2E_TMP/publish.log"; }
wait_until "$E2E_PATIENCE" "the session bus published on the display" published
mkdir -m 700 "$E2E_TMP/runtime-nobus"
(cd "$folder" && exec env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$E2E_TMP/runtime-nobus" \
    HOME="$E2E_TMP/runtime-nobus" "$ORVANTO_BIN") >"$E2E_TMP/app-nobus.log" 2>&1 &
BARE_PID=$!
E2E_PIDS+=("$BARE_PID")
wait_window bare '^Orvanto   Versión 1\.0\.8$' "the main window of the program outside the session" "$BARE_PID"
"$PY" "$CLIENT" find "$BARE_PID" || fail "outside the session's environment no screen reader finds the program"
[[ -z "$(ls -A "$E2E_TMP/runtime-nobus")" ]] || fail "the program wrote: $(ls -AR "$E2E_TMP/runtime-nobus")"
echo "PASS"
