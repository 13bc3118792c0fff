# SPDX-License-Identifier: MIT
# The About dialog as a user meets it: "Acerca de.." opens it centred, fixed in size
# and absent from the task bar; a click on the author line hands the website to the
# desktop's opener; Esc hides it; shown again it is where the user left it; after its
# close box it is built afresh and centred again.
source "$(dirname "$0")/lib.sh"
: "${ORVANTO_WEBSITE:?the configured website address}"

stand_in_opener

start_x
start_main

# "Acerca de.." lies at 120,184 (65 x 25) in the main window.
press_acerca_de() { click_in "$MAIN" 152 196; }

is_centred() {
    local win=$1 ox oy w h sw=1280 sh=1024
    read -r ox oy <<<"$(client_origin "$win")"
    IFS=x read -r w h <<<"$(client_size "$win")"
    local dx=$((ox - (sw - w) / 2)) dy=$((oy - (sh - h) / 2))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}

# Out of the task bar and the pager on every showing: the window manager drops the state
# when the window is hidden.
skips_taskbar() {
    E2E_SEEN=$(xprop -id "$1" _NET_WM_STATE)
    [[ "$E2E_SEEN" == *_NET_WM_STATE_SKIP_TASKBAR* && "$E2E_SEEN" == *_NET_WM_STATE_SKIP_PAGER* ]]
}
no_taskbar_entry() {
    wait_until "$E2E_PATIENCE" "the About dialog left out of the task bar and pager at the $2" skips_taskbar "$1"
}

step "the first showing"
press_acerca_de
wait_window about '^Acerca de Orvanto$' "the About dialog after Acerca de.."
title=$(window_title "$about")
[[ "$title" == "Acerca de Orvanto" ]] || fail "title is '$title'"
size=$(client_size "$about")
[[ "$size" == "396x237" ]] || fail "client area is $size"
is_centred "$about" || fail "not centred: origin $(client_origin "$about"), size $size"
hints=$(xprop -id "$about" WM_NORMAL_HINTS)
grep -q 'minimum size: 396 by 237' <<<"$hints" && grep -q 'maximum size: 396 by 237' <<<"$hints" ||
    fail "not fixed in size: $hints"
no_taskbar_entry "$about" "first showing"
[[ -n "${E2E_SHOT_DIR:-}" ]] && import -window "$about" "$E2E_SHOT_DIR/about.png"

step "the author line"
# The author line (16,151 258 x 79) opens the website, and the dialog stays.
click_in "$about" 100 200
wait_until "$E2E_PATIENCE" "a call of the desktop's opener" test -s "$E2E_TMP/opened"
opened=$(cat "$E2E_TMP/opened")
[[ "$opened" == "$ORVANTO_WEBSITE" ]] || fail "opener was given '$opened'"
viewable "$about" || fail "the dialog went away after the link"
[[ -n "${E2E_SHOT_DIR:-}" ]] && import -window "$about" "$E2E_SHOT_DIR/about-hover.png"

step "moved aside and hidden with Esc"
# The user moves it aside; Esc hides it and the main window comes to the front.
xdotool windowmove "$about" 700 80
is_moved() { ! is_centred "$about"; }
wait_until "$E2E_PATIENCE" "the About dialog moved aside by the window manager" is_moved
moved=$(client_origin "$about")
activate "$about" "the About dialog"
xdotool key Escape
wait_hidden "$about" "Esc did not hide the dialog"
wait_until "$E2E_PATIENCE" "the main window in front after Esc" is_active "$MAIN"

step "the second showing"
# Shown again: the same window, where the user left it.
press_acerca_de
wait_window again '^Acerca de Orvanto$' "the About dialog shown again"
[[ "$again" == "$about" ]] || fail "a different window after hiding: '$again'"
[[ "$(client_origin "$about")" == "$moved" ]] || fail "shown again at $(client_origin "$about"), left at $moved"
no_taskbar_entry "$about" "second showing"
activate "$about" "the About dialog shown again"
xdotool key Escape
wait_hidden "$about" "Esc did not hide the dialog the second time"
step "the third showing"
press_acerca_de
wait_window again '^Acerca de Orvanto$' "the About dialog shown a third time"
[[ "$again" == "$about" ]] || fail "a different window at the third showing"
no_taskbar_entry "$about" "third showing"

step "closed and built afresh"
# Closed through the window manager it is unloaded; the next one is centred again.
wmctrl -i -c "$about"
wait_hidden "$about" "the close box did not close the dialog"
press_acerca_de
wait_window fresh '^Acerca de Orvanto$' "the About dialog after its close and Acerca de.."
is_centred "$fresh" || fail "rebuilt dialog not centred: $(client_origin "$fresh")"
no_taskbar_entry "$fresh" "first showing after it was rebuilt"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
