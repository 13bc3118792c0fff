# SPDX-License-Identifier: MIT
# The program's lists read as a screen reader reads them (AT-SPI), for the tests that check
# what the lists show: sourced after lib.sh by a script that began with
#   source "$(dirname "$0")/accessible_lists.sh" "$@"
# which runs it again on a session bus of its own, then starts X and the accessibility bus.
if [[ -z "${ORVANTO_E2E_SESSION_BUS:-}" ]]; then
    command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session missing"; exit 77; }
    exec dbus-run-session -- env ORVANTO_E2E_SESSION_BUS=1 bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ -x /usr/libexec/at-spi-bus-launcher ]] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    { echo "SKIP: AT-SPI (at-spi2-core, python3-pyatspi) missing"; exit 77; }
start_x
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
E2E_PIDS+=("$!")

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Starts the program in the current folder (even one too deep to be named in one path),
# readable by a screen reader; waits for its main window (MAIN).
start_readable() { start_main .; }

# Reads the lists and labels as a screen reader does; list_entries then prints the entries of
# one list ("Archivos", "Carpetas") or the labels' texts ("label"), one a line. The
# accessibility bus may answer a moment after the window shows: asked again until a list answers.
lists_answer() {
    /usr/bin/python3 "$E2E_HERE/read_lists.py" "$APP_PID" >"$E2E_TMP/lists" 2>"$E2E_TMP/lists.err" &&
        grep -q $'^Archivos\t\|^Carpetas\t' "$E2E_TMP/lists" && return 0
    E2E_SEEN=$(cat "$E2E_TMP/lists.err" "$E2E_TMP/lists" | head -n 5)
    return 1
}
read_lists() { wait_until "$E2E_PATIENCE" "the program's lists read through the accessibility bus" lists_answer; }
list_entries() { sed -n "s/^$1"$'\t'"//p" "$E2E_TMP/lists"; }

# The entries of one list ("Archivos", "Carpetas") of the main window with their places, as a
# screen reader reads them, into $E2E_TMP/entries, a line each: name, TAB, x y width height on
# the screen, TAB, every state. Asked again until the list answers with an entry.
boxes_answer() {
    /usr/bin/python3 "$E2E_HERE/atspi_client.py" entries "$APP_PID" "$(window_title "$MAIN")" "$1" \
        >"$E2E_TMP/entries" 2>"$E2E_TMP/entries.err" && [[ -s "$E2E_TMP/entries" ]] && return 0
    E2E_SEEN=$(head -n 5 "$E2E_TMP/entries.err")
    return 1
}
entry_boxes() {
    wait_until "$E2E_PATIENCE" "the entries of the list '$1' and their places, read through the accessibility bus" \
        boxes_answer "$1"
}
# The names read by entry_boxes, joined by "|", for a message.
boxed_names() { cut -f1 "$E2E_TMP/entries" | tr '\n' '|'; }

# Prints the screen row through the middle of the entry named $2 of the list $1; fails when
# the list has no such entry.
entry_middle() {
    entry_boxes "$1"
    local y
    y=$(awk -F'\t' -v name="$2" '$1 == name { split($2, b, " "); print b[2] + int(b[4] / 2); exit }' "$E2E_TMP/entries")
    [[ -n "$y" ]] || fail "no entry '$2' in the list '$1': $(boxed_names)"
    echo "$y"
}

# Clicks the file list's first entry (the list's top left corner is at 208,112 in the
# window) and waits for the title to name the file $1.
click_first_file() {
    click_in "$MAIN" 240 120
    wait_title "$MAIN" "Orvanto - Versión 1.0.8 $1"
}

# Starts the program, readable, on a drive of the test's own in a mount namespace of the
# program's: the folder $1 mounted on $2 (below /media, where a tmpfs hides the machine's own
# drives), the program started in it. Waits for its main window (MAIN). Within that
# namespace, `nsenter -t "$APP_PID" -m -r` takes the disk out.
start_readable_on_drive() {
    e2e_doing "starting the program on a drive in a mount namespace of its own"
    (cd / && exec unshare -m --propagation private sh -c \
        'mount -t tmpfs orvanto-e2e /media && mkdir "$3" && mount --bind "$1" "$3" && cd "$3" && exec "$2"' \
        sh "$1" "$ORVANTO_BIN" "$2") >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
    wait_window MAIN '^Orvanto   Versión 1\.0\.8$' "the main window in the mount namespace"
    wait_painted "$MAIN"
    xdotool keyup alt ctrl shift super
}
