# SPDX-License-Identifier: MIT
# A file or folder given on the command line: `orvanto FILE` opens in the file's folder with
# the file chosen exactly as a click on it there chooses it (title, count, window icon, the
# entry selected, the very same pixels); `orvanto FOLDER` opens there with nothing chosen. A
# name that does not end in "ico" is refused as a click refuses it, with the box, and the
# program goes on; a file that cannot be read is chosen in silence; a missing file is not
# chosen; a folder that is not there leaves the program starting where it was started.
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/accessible_lists.sh" "$@"
xdotool mousemove 0 0
# What read_lists read last: the entries of one list ("Archivos", "Carpetas") or the labels'
# texts ("label"), one a line.
read_entries() { sed -n "s/^$1"$'\t'"//p" "$E2E_TMP/lists"; }

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
cp "$ORVANTO_SOURCE/resources/box.ico" "$icons/caja.ico"
cp "$ORVANTO_SOURCE/resources/book.ico" "$icons/libro.ico"
cp "$ORVANTO_SOURCE/resources/figure.ico" "$icons/cerrado.ico"
chmod 000 "$icons/cerrado.ico"
echo 'no es un ícono' >"$icons/notas.txt"
# Where the program is started from when the argument names another folder: an icon of the
# same name as the one asked for, which must not be chosen in its stead.
here="$E2E_TMP/aqui"
mkdir -p "$here"
cp "$ORVANTO_SOURCE/resources/envelope.ico" "$here/caja.ico"

# The file list in the window's pixels (twips / 15).
files=(208 112 129 97)
start_title='Orvanto   Versión 1.0.8'
chosen_title() { echo "Orvanto - Versión 1.0.8 $1"; }
refusal='El Archivo no es un ìcono.'

# Starts the program from FOLDER with the arguments that follow, through the command in RUN
# (none: the program itself), readable by a screen reader; waits for its main window (MAIN)
# to be painted. The choice of the file given comes from the event loop before the first
# paint, so from then on the window shows whatever the argument did.
start_with() {
    local from=$1
    shift
    e2e_doing "starting the program with: $*"
    # shellcheck disable=SC2086 # the command and its options are words of their own
    (cd "$from" && exec ${RUN:-} "$ORVANTO_BIN" "$@") >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
    wait_window MAIN '^Orvanto(   Versión| - Versión)' "the main window started with: $*"
    wait_painted "$MAIN"
    xdotool keyup alt ctrl shift super
    read_lists
}

# The window icon the window manager was handed.
window_icon() { xprop -id "$MAIN" -notype -f _NET_WM_ICON 32c _NET_WM_ICON; }

# The row of the file list shown selected (0 the first), or "none".
selected_row() {
    local top height
    read -r top height <<<"$(selected_band "$MAIN" "${files[@]}")" || true
    [[ -n "${top:-}" ]] || { echo none; return 0; }
    echo $(((top - files[1]) / height))
}

# The lists as read last: the file list, the last entry of the folder list (the open folder),
# the count (empty when none is written), and whether the refusal's box was there.
expect_lists() {
    local what=$1 want_files=$2 want_folder=$3 want_count=$4 want_refusal=$5 got
    got=$(read_entries Archivos | tr '\n' '|')
    [[ "$got" == "$want_files" ]] || fail "$what: the file list shows $got"
    got=$(read_entries Carpetas | tail -n 1)
    [[ "$got" == "$want_folder" ]] || fail "$what: the folder list has open $got"
    got=$(read_entries label | grep 'ìconos\.$' || true)
    [[ "$got" == "$want_count" ]] || fail "$what: the count is '$got', not '$want_count'"
    got=$(read_entries label | grep -cxF "$refusal" || true)
    [[ "$got" == "$want_refusal" ]] || fail "$what: the refusal shown $got times"
}

# What comes up before anything is chosen: the program's own icon.
step "the program started in the folder, nothing given"
start_with "$icons"
plain_icon=$(window_icon)
expect_lists "started in the folder" "caja.ico|cerrado.ico|libro.ico|" iconos "" 0
close_main "started in the folder"

# 1. The first file, given by a name relative to where the program starts.
step "a file given by a relative name"
start_with "$E2E_TMP" iconos/caja.ico
wait_title "$MAIN" "$(chosen_title caja.ico)"
given_icon=$(window_icon)
[[ "$given_icon" != "$plain_icon" ]] || fail "started with a file, the window keeps its own icon"
expect_lists "started with a file" "caja.ico|cerrado.ico|libro.ico|" iconos "3 ìconos." 0
[[ "$(selected_row)" == 0 ]] || fail "started with caja.ico, row $(selected_row) is shown selected"
shot "$MAIN" open-file-given
close_main "started with a file"

# 2. The user starts the program in the folder and clicks that file: the same window, to the
# pixel, once the pointer has left the list.
step "the same file clicked"
start_with "$icons"
click_first_file caja.ico
[[ "$(window_icon)" == "$given_icon" ]] || fail "the clicked file's window icon is not the one given on the command line"
xdotool mousemove 0 0
looks_as_given() {
    shot "$MAIN" open-file-clicked
    E2E_SEEN="$(differing_pixels "$E2E_TMP/open-file-given.png" "$E2E_TMP/open-file-clicked.png") pixels differ"
    [[ "$E2E_SEEN" == "0 pixels differ" ]]
}
wait_until "$E2E_PATIENCE" "the clicked window to look as the one started with the file" looks_as_given
close_main "the file clicked"

# 3. Another file, by its full path: that one is chosen, and the arrow keys go on from it.
step "a file given by its full path"
start_with "$here" "$icons/libro.ico"
wait_title "$MAIN" "$(chosen_title libro.ico)"
libro_icon=$(window_icon)
[[ "$libro_icon" != "$plain_icon" && "$libro_icon" != "$given_icon" ]] || fail "the window icon is not libro.ico's"
[[ "$(selected_row)" == 2 ]] || fail "started with libro.ico, row $(selected_row) is shown selected"
activate "$MAIN" "the main window"
key Up
wait_title "$MAIN" "$(chosen_title cerrado.ico)"
shot "$MAIN" open-file-full-path
close_main "started with a full path"

# 4. A folder: the lists open there, nothing is chosen.
step "a folder given"
start_with "$here" "$icons"
expect_lists "started with a folder" "caja.ico|cerrado.ico|libro.ico|" iconos "" 0
[[ "$(window_title "$MAIN")" == "$start_title" ]] || fail "started with a folder, the title is $(window_title "$MAIN")"
[[ "$(window_icon)" == "$plain_icon" ]] || fail "started with a folder, the window icon changed"
[[ "$(selected_row)" == none ]] || fail "started with a folder, row $(selected_row) is selected"
shot "$MAIN" open-file-folder
close_main "started with a folder"

# 5. A name that does not end in "ico": refused with the box, as a click on it would be; once
# it is closed the program goes on in that folder, nothing chosen, and takes input.
step "a name that does not end in ico"
start_with "$E2E_TMP" iconos/notas.txt
wait_window box '^Orvanto$' "the refusal's box"
expect_lists "started with notas.txt" "caja.ico|cerrado.ico|libro.ico|" iconos "" 1
shot "$box" open-file-refused
activate "$box" "the refusal's box"
key Return
wait_hidden "$box" "Enter did not close the refusal's box"
[[ "$(window_title "$MAIN")" == "$start_title" ]] || fail "after the refusal the title is $(window_title "$MAIN")"
[[ "$(selected_row)" == none ]] || fail "after the refusal, row $(selected_row) is selected"
click_first_file caja.ico
close_main "after the refusal"

# 6. A file the program may not read (root too, without its right to read any file): chosen
# as a click chooses it, in silence: the title names it, the count is written, the window
# keeps its icon, the previews are empty.
step "a file that cannot be read"
RUN=
if [[ $(id -u) == 0 ]]; then
    RUN="setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search --"
fi
# shellcheck disable=SC2086 # the command and its options are words of their own
! $RUN cat "$icons/cerrado.ico" >/dev/null 2>&1 || fail "cerrado.ico can be read here: the case cannot be shown"
start_with "$icons" cerrado.ico
wait_title "$MAIN" "$(chosen_title cerrado.ico)"
expect_lists "started with an unreadable file" "caja.ico|cerrado.ico|libro.ico|" iconos "3 ìconos." 0
[[ "$(selected_row)" == 1 ]] || fail "started with cerrado.ico, row $(selected_row) is shown selected"
[[ "$(window_icon)" == "$plain_icon" ]] || fail "an unreadable file changed the window icon"
shot "$MAIN" open-file-unreadable
close_main "started with an unreadable file"
RUN=

# 7. A file that is not there: the program opens in its folder and chooses nothing, in silence.
step "a missing file"
start_with "$here" "$icons/falta.ico"
expect_lists "started with a missing file" "caja.ico|cerrado.ico|libro.ico|" iconos "" 0
[[ "$(window_title "$MAIN")" == "$start_title" ]] || fail "started with a missing file, the title is $(window_title "$MAIN")"
[[ "$(selected_row)" == none ]] || fail "started with a missing file, row $(selected_row) is selected"
close_main "started with a missing file"

# 8. A folder that is not there: the program starts where it was started, as without an
# argument, and the icon of the same name there is not chosen.
step "a missing folder"
start_with "$here" "$E2E_TMP/no-existe/caja.ico"
expect_lists "started in a missing folder" "caja.ico|" aqui "" 0
[[ "$(window_title "$MAIN")" == "$start_title" ]] || fail "started in a missing folder, the title is $(window_title "$MAIN")"
[[ "$(selected_row)" == none ]] || fail "started in a missing folder, row $(selected_row) is selected"
close_main "started in a missing folder"
echo "PASS"
