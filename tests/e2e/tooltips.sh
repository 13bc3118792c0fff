# SPDX-License-Identifier: MIT
# Names longer than the lists are cut; the pointer at rest on one shows the whole name in a
# tooltip, in the file list, the folder list and the drive list's field. A name shown whole
# gets none. The tooltip is seen as the window the program maps for it and read as a screen
# reader reads it. With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/accessible_lists.sh" "$@"
E2E_SHOT_ON_FAIL="${E2E_SHOT_DIR:-$E2E_TMP}/tooltips-fail.png"
CLIENT="$E2E_HERE/atspi_client.py"

long_folder="una carpeta con un nombre muy largo que no cabe"
long_file="un archivo de nombre larguísimo que no cabe.ico"
folder="$E2E_TMP/carpeta"
mkdir -p "$folder/$long_folder" "$folder/corta"
convert -size 16x16 xc:blue "ICO:$folder/$long_file"
convert -size 16x16 xc:blue "ICO:$folder/corto.ico"

# The tooltip window the program shows now, as "ID WIDTH", or nothing.
shown_tip() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$PID" --class orvanto 2>/dev/null); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP; then
            echo "$id $(xwininfo -id "$id" | awk '/Width:/ { print $2 }')"
            return 0
        fi
    done
}

# The pointer away from every list, and no tooltip left; waits up to 12 s (a tooltip stays up to
# 10 s while the pointer rests).
pointer_away() {
    local i
    xdotool mousemove 0 0
    for i in $(seq 240); do
        [[ -z "$(shown_tip)" ]] && return 0
        sleep 0.05
    done
    fail "a tooltip stayed 12 s after the pointer left the lists"
}

# Rests the pointer at the screen point $1 $2: moved there, then one pixel on, as a hand does.
rest_at() {
    xdotool mousemove "$1" "$2"
    sleep 0.1
    xdotool mousemove $(($1 + 1)) "$2"
}

# The pointer at rest on what is named $3 at the screen point $1 $2: a tooltip with the whole
# name shows within 5 s, wider than the 129-pixel list; its picture is kept as $4.
tip_shows() {
    local x=$1 y=$2 name=$3 tip width i
    pointer_away
    rest_at "$x" "$y"
    for i in $(seq 100); do
        tip=$(shown_tip)
        [[ -n "$tip" ]] && break
        sleep 0.05
    done
    [[ -n "$tip" ]] || fail "no tooltip within 5 s of the pointer resting on '$name'"
    read -r tip width <<<"$tip"
    ((width > 129)) || fail "the tooltip for '$name' is $width pixels wide: not the whole name"
    for i in $(seq 50); do
        [[ "$("/usr/bin/python3" "$CLIENT" tooltips "$PID")" == "$name" ]] && break
        sleep 0.1
    done
    [[ "$("/usr/bin/python3" "$CLIENT" tooltips "$PID")" == "$name" ]] ||
        fail "the tooltip reads '$("/usr/bin/python3" "$CLIENT" tooltips "$PID")', not '$name'"
    import -window root -crop "$((width + 160))x120+$((x - 80))+$((y - 60))" "$E2E_TMP/$4.png"
    [[ -z "${E2E_SHOT_DIR:-}" ]] || cp "$E2E_TMP/$4.png" "$E2E_SHOT_DIR/"
}

# The pointer at rest on what is named $3, shown whole: no tooltip within 2 s, twice the time a
# tooltip takes to come.
no_tip() {
    local x=$1 y=$2 name=$3 i
    pointer_away
    rest_at "$x" "$y"
    for i in $(seq 40); do
        [[ -z "$(shown_tip)" ]] || fail "a tooltip for '$name', which the list shows whole: $("/usr/bin/python3" "$CLIENT" tooltips "$PID")"
        sleep 0.05
    done
}

cd "$folder"
start_readable
cd "$E2E_TMP"
xdotool keyup alt ctrl shift super
timeout 10 xdotool windowactivate --sync "$WIN" 2>/dev/null || true
read -r ox oy <<<"$(client_origin "$WIN")"
x=$((ox + 208 + 60)) # inside both lists, left of their scroll bars

y=$(entry_middle Archivos "$long_file")
[[ -n "$y" ]] || fail "no entry '$long_file' in the file list"
tip_shows "$x" "$y" "$long_file" tooltip-file
y=$(entry_middle Archivos corto.ico)
no_tip "$x" "$y" corto.ico
y=$(entry_middle Carpetas "$long_folder")
[[ -n "$y" ]] || fail "no entry '$long_folder' in the folder list"
tip_shows "$x" "$y" "$long_folder" tooltip-folder
y=$(entry_middle Carpetas corta)
no_tip "$x" "$y" corta
# The drive list's field: "/" is shown whole.
no_tip "$x" $((oy + 8 + 10)) /
pointer_away
close_main

# A drive whose name (its mount point) is longer than the drive list: a folder mounted in a
# mount namespace of the program's own; where namespaces are not allowed this part is skipped.
if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace here for a drive of a long name"
    exit 77
fi
drive="/media/una memoria de nombre largo"
(cd / && exec unshare -m --propagation private sh -c \
    'mount -t tmpfs orvanto-e2e /media && mkdir "$3" && mount --bind "$1" "$3" && cd "$3" &&
     exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2"' \
    sh "$folder" "$ORVANTO_BIN" "$drive") >"$E2E_TMP/app.log" 2>&1 &
PID=$!
E2E_PIDS+=("$PID")
WIN=$(find_window "$PID" '^Orvanto   Versión 1\.0\.8$') || true
[[ -n "$WIN" ]] || fail "main window not found in the mount namespace"
xdotool keyup alt ctrl shift super
timeout 10 xdotool windowactivate --sync "$WIN" 2>/dev/null || true
read -r ox oy <<<"$(client_origin "$WIN")"
tip_shows $((ox + 208 + 60)) $((oy + 8 + 10)) "$drive" tooltip-drive
pointer_away
close_main
echo PASS
