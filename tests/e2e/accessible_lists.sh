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

# The entries of one list ("Archivos", "Carpetas") of the main window as a screen reader reads
# them, into $E2E_TMP/entries, a line each: name, TAB, x y width height on the screen, TAB,
# states. The bus may answer a moment after the window shows: asked again for up to 10 s.
list_entries() {
    local i
    for i in $(seq 50); do
        /usr/bin/python3 "$E2E_HERE/atspi_client.py" entries "$PID" "$(window_title "$WIN")" "$1" \
            >"$E2E_TMP/entries" 2>"$E2E_TMP/entries.err" && [[ -s "$E2E_TMP/entries" ]] && return 0
        sleep 0.2
    done
    fail "the list '$1' was not read over AT-SPI within 10 s: $(cat "$E2E_TMP/entries.err")"
}

# Prints the screen row through the middle of the entry named $2 of the list $1.
entry_middle() {
    list_entries "$1"
    awk -F'\t' -v name="$2" '$1 == name { split($2, b, " "); print b[2] + int(b[4] / 2); exit }' "$E2E_TMP/entries"
}

# Clicks the file list's first entry (the list's top left corner is at 208,112 in the
# window) and waits for the title to name the file $1.
click_first_file() {
    click_in "$MAIN" 240 120
    wait_title "$MAIN" "Orvanto - Versión 1.0.8 $1"
}
