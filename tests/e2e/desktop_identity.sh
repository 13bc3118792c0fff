# SPDX-License-Identifier: MIT
# Docks and task bars pair the program's windows with its launcher: the class of each
# window's WM_CLASS is the desktop entry's StartupWMClass, even when the program is started
# under another file name, and where the toolkit names the desktop entry on the window
# (_KDE_NET_WM_DESKTOP_FILE, _GTK_APPLICATION_ID), it is this entry.
source "$(dirname "$0")/lib.sh"

entries=("$ORVANTO_SOURCE"/resources/*.desktop)
[[ ${#entries[@]} -eq 1 && -f "${entries[0]}" ]] || fail "expected one desktop entry, found: ${entries[*]}"
entry=${entries[0]}
desktop_id=$(basename "$entry" .desktop)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n "$wm_class" ]] || fail "the desktop entry has no StartupWMClass"

# The class part of WM_CLASS: the second of its two strings.
window_class() { xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p'; }

# Where the property is set, it names the desktop entry.
check_desktop_name() {
    local win=$1 property value
    for property in _KDE_NET_WM_DESKTOP_FILE _GTK_APPLICATION_ID; do
        value=$(xprop -id "$win" "$property")
        [[ "$value" == *"not found"* || "$value" == *"no such atom"* ]] && continue
        [[ "$value" == "$property(UTF8_STRING) = \"$desktop_id\"" ]] || fail "$property is $value, not $desktop_id"
    done
}

start_x
# Started under its own name and through a link of another name (a wrapper, a renamed copy).
mkdir -p "$E2E_TMP/otro"
ln -s "$ORVANTO_BIN" "$E2E_TMP/otro/visor"
for program in "$ORVANTO_BIN" "$E2E_TMP/otro/visor"; do
    step "started as $program"
    ORVANTO_BIN=$program start_main
    [[ "$(window_class "$MAIN")" == "$wm_class" ]] ||
        fail "started as $program, the main window's WM_CLASS is $(xprop -id "$MAIN" WM_CLASS), the entry's StartupWMClass $wm_class"
    check_desktop_name "$MAIN"
    # The test window and the About dialog belong to the same launcher.
    click_in "$MAIN" 152 196
    wait_window about '^Acerca de Orvanto$' "the About dialog started as $program"
    [[ "$(window_class "$about")" == "$wm_class" ]] || fail "the About dialog's WM_CLASS is $(xprop -id "$about" WM_CLASS)"
    check_desktop_name "$about"
    close_main "exit started as $program"
done
echo "PASS"
