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
    for id in $(xdotool search --all --onlyvisible --pid "$APP_PID" --class orvanto 2>/dev/null); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP; then
            echo "$id $(xwininfo -id "$id" | awk '/Width:/ { print $2 }')"
            return 0
        fi
    done
}
tip_shown() {
    TIP=$(shown_tip)
    [[ -n "$TIP" ]]
}
# The texts of the tooltips shown, as a screen reader reads them.
tip_texts() { "/usr/bin/python3" "$CLIENT" tooltips "$APP_PID" 2>&1; }
no_tip_shown() {
    tip_shown || return 0
    E2E_SEEN="a tooltip reading '$(tip_texts)'"
    return 1
}
tip_reads() {
    E2E_SEEN=$(tip_texts)
    [[ "$E2E_SEEN" == "$1" ]]
}

# The pointer away from every list, and no tooltip left (a tooltip stays up to 10 s while
# the pointer rests; it goes as the pointer leaves).
pointer_away() {
    xdotool mousemove 0 0
    wait_until "$E2E_PATIENCE" "no tooltip left once the pointer is away from the lists" no_tip_shown
}

# Rests the pointer at the screen point $1 $2: moved there, then one pixel on, as a hand does
# (the toolkit starts a tooltip's time on a move within the list, which a jump into it is not).
rest_at() {
    e2e_doing "resting the pointer at $1,$2"
    xdotool mousemove "$1" "$2" mousemove $(($1 + 1)) "$2"
}

# The pointer at rest on what is named $3 at the screen point $1 $2: a tooltip with the whole
# name shows, wider than the 129-pixel list; its picture is kept as $4.
tip_shows() {
    local x=$1 y=$2 name=$3 tip width
    pointer_away
    rest_at "$x" "$y"
    wait_until "$E2E_PATIENCE" "a tooltip once the pointer rests on '$name'" tip_shown
    read -r tip width <<<"$TIP"
    ((width > 129)) || fail "the tooltip for '$name' is $width pixels wide: not the whole name"
    wait_until "$E2E_PATIENCE" "the tooltip for '$name' to read the whole name over the accessibility bus" \
        tip_reads "$name"
    import -window root -crop "$((width + 160))x120+$((x - 80))+$((y - 60))" "$E2E_TMP/$4.png"
    [[ -z "${E2E_SHOT_DIR:-}" ]] || cp "$E2E_TMP/$4.png" "$E2E_SHOT_DIR/"
}

# The pointer at rest on what is named $3, shown whole: no tooltip for 2 s, twice the time a
# tooltip takes to come.
no_tip() {
    local x=$1 y=$2 name=$3
    pointer_away
    rest_at "$x" "$y"
    holds_for 2 "no tooltip shows for '$name', which the list shows whole" no_tip_shown
}

step "the file and folder lists"
cd "$folder"
start_readable
cd "$E2E_TMP"
activate "$MAIN" "the main window"
read -r ox oy <<<"$(client_origin "$MAIN")"
x=$((ox + 208 + 60)) # inside both lists, left of their scroll bars

y=$(entry_middle Archivos "$long_file")
tip_shows "$x" "$y" "$long_file" tooltip-file
y=$(entry_middle Archivos corto.ico)
no_tip "$x" "$y" corto.ico
y=$(entry_middle Carpetas "$long_folder")
tip_shows "$x" "$y" "$long_folder" tooltip-folder
y=$(entry_middle Carpetas corta)
no_tip "$x" "$y" corta
step "the drive list's field"
# "/" is shown whole.
no_tip "$x" $((oy + 8 + 10)) /
pointer_away
close_main

# A drive whose name (its mount point) is longer than the drive list: a folder mounted in a
# mount namespace of the program's own; where namespaces are not allowed this part is skipped.
step "a drive of a long name"
if ! unshare -m true 2>/dev/null; then
    echo "SKIP: no mount namespace here for a drive of a long name"
    exit 77
fi
drive="/media/una memoria de nombre largo"
start_readable_on_drive "$folder" "$drive"
activate "$MAIN" "the main window in the mount namespace"
read -r ox oy <<<"$(client_origin "$MAIN")"
tip_shows $((ox + 208 + 60)) $((oy + 8 + 10)) "$drive" tooltip-drive
pointer_away
close_main "closing the main window after the drive"
echo PASS
