# SPDX-License-Identifier: MIT
# Started in a folder deeper than the system takes a path in one call (PATH_MAX), reached one
# name at a time as a user reaches it with cd: both lists show that folder, read as a screen
# reader reads them, and its icons open.
source "$(dirname "$0")/accessible_lists.sh" "$@"

deep="$E2E_TMP/hondo"
mkdir "$deep"
cd "$deep"
for level in $(seq 25); do
    name=$(printf 'nivel%02d-%0190d' "$level" 0)
    mkdir "$name"
    cd "$name"
done
cp "$ORVANTO_SOURCE/resources/box.ico" caja.ico
cp "$ORVANTO_SOURCE/resources/book.ico" libro.ico
mkdir sub1 sub2
touch nota.txt
deep_path=$(pwd)
((${#deep_path} > 4096)) || fail "the deep folder is only ${#deep_path} bytes deep"
start_readable
cd "$E2E_TMP"

read_lists
files=$(list_entries Archivos | tr '\n' ' ')
[[ "$files" == "caja.ico libro.ico " ]] || fail "file list: '$files'"
# The folder list: the root, the chain of folders down to the one the file list shows, then
# its subfolders.
list_entries Carpetas >"$E2E_TMP/folders"
[[ "$(head -n1 "$E2E_TMP/folders")" == / ]] || fail "folder list begins '$(head -n1 "$E2E_TMP/folders")'"
[[ "$(tail -n 2 "$E2E_TMP/folders" | tr '\n' ' ')" == "sub1 sub2 " ]] ||
    fail "folder list ends '$(tail -n 2 "$E2E_TMP/folders" | tr '\n' ' ')'"
[[ "$(head -n -2 "$E2E_TMP/folders" | tail -n +2 | paste -sd /)" == "${deep_path#/}" ]] ||
    fail "folder list does not lead to the folder: $(tr '\n' '|' <"$E2E_TMP/folders" | cut -c1-300)"
click_first_file caja.ico
read_lists
[[ "$(list_entries label)" == *"2 ìconos."* ]] || fail "count: $(list_entries label | tr '\n' '|')"
shot "$MAIN" deep-folder
close_main
echo "PASS"
