# SPDX-License-Identifier: MIT
# The About dialog as a user meets it: "Acerca de.." opens it centred, fixed in size
# and absent from the task bar; a click on the author line hands the website to the
# desktop's opener; Esc hides it; shown again it is where the user left it; after its
# close box it is built afresh and centred again.
source "$(dirname "$0")/lib.sh"
: "${ORVANTO_WEBSITE:?the configured website address}"

stand_in_opener

start_x
start_app
main=$(find_window "$APP_PID" '^Orvanto   Versión') || true
[[ -n "$main" ]] || fail "main window not found"
xdotool keyup alt ctrl shift super


# "Acerca de.." lies at 120,184 (65 x 25) in the main window.
press_acerca_de() { click_in "$main" 152 196; }

visible_about() { timeout 5 xdotool search --sync --all --onlyvisible --pid "$APP_PID" --name '^Acerca de Orvanto$' 2>/dev/null | head -n1; }

wait_hidden() {
    local win=$1 i
    for i in $(seq 100); do
        xwininfo -id "$win" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.05
    done
    return 1
}

is_centred() {
    local win=$1 ox oy w h sw=1280 sh=1024
    read -r ox oy <<<"$(client_origin "$win")"
    IFS=x read -r w h <<<"$(client_size "$win")"
    local dx=$((ox - (sw - w) / 2)) dy=$((oy - (sh - h) / 2))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}

# Out of the task bar and the pager on every showing: the window manager drops the state
# when the window is hidden.
no_taskbar_entry() {
    local win=$1 when=$2 state i
    for i in $(seq 40); do
        state=$(xprop -id "$win" _NET_WM_STATE)
        [[ "$state" == *_NET_WM_STATE_SKIP_TASKBAR* && "$state" == *_NET_WM_STATE_SKIP_PAGER* ]] && return 0
        sleep 0.05
    done
    fail "listed in the task bar or pager at the $when: $state"
}

press_acerca_de
about=$(visible_about) || true
[[ -n "$about" ]] || fail "no About dialog after Acerca de.."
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

# The author line (16,151 258 x 79) opens the website, and the dialog stays.
click_in "$about" 100 200
for i in $(seq 100); do [[ -s "$E2E_TMP/opened" ]] && break; sleep 0.05; done
[[ -s "$E2E_TMP/opened" ]] || fail "the desktop's opener was not called"
opened=$(cat "$E2E_TMP/opened")
[[ "$opened" == "$ORVANTO_WEBSITE" ]] || fail "opener was given '$opened'"
[[ -n "$(visible_about)" ]] || fail "the dialog went away after the link"
[[ -n "${E2E_SHOT_DIR:-}" ]] && import -window "$about" "$E2E_SHOT_DIR/about-hover.png"

# The user moves it aside; Esc hides it and the main window comes to the front.
xdotool windowmove "$about" 700 80
for i in $(seq 50); do is_centred "$about" || break; sleep 0.05; done
moved=$(client_origin "$about")
is_centred "$about" && fail "the dialog could not be moved"
xdotool windowactivate --sync "$about" 2>/dev/null || true
xdotool key Escape
wait_hidden "$about" || fail "Esc did not hide the dialog"
for i in $(seq 50); do [[ "$(xdotool getactivewindow 2>/dev/null)" == "$main" ]] && break; sleep 0.05; done
[[ "$(xdotool getactivewindow 2>/dev/null)" == "$main" ]] || fail "the main window is not in front after Esc"

# Shown again: the same window, where the user left it.
press_acerca_de
again=$(visible_about) || true
[[ "$again" == "$about" ]] || fail "a different window after hiding: '$again'"
[[ "$(client_origin "$about")" == "$moved" ]] || fail "shown again at $(client_origin "$about"), left at $moved"
no_taskbar_entry "$about" "second showing"
xdotool windowactivate --sync "$about" 2>/dev/null || true
xdotool key Escape
wait_hidden "$about" || fail "Esc did not hide the dialog the second time"
press_acerca_de
[[ "$(visible_about)" == "$about" ]] || fail "a different window at the third showing"
no_taskbar_entry "$about" "third showing"

# Closed through the window manager it is unloaded; the next one is centred again.
wmctrl -i -c "$about"
wait_hidden "$about" || fail "the close box did not close the dialog"
press_acerca_de
fresh=$(visible_about) || true
[[ -n "$fresh" ]] || fail "no About dialog after closing and Acerca de.."
is_centred "$fresh" || fail "rebuilt dialog not centred: $(client_origin "$fresh")"
no_taskbar_entry "$fresh" "first showing after it was rebuilt"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "PASS"
