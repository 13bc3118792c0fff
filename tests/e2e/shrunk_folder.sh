# SPDX-License-Identifier: MIT
# Started in an ext4 folder that shrank from thousands of entries to a few, placed by their
# hash so that the ranges of hashes the start-up read-ahead reads between the first and the
# last hold nothing: both lists show each entry once, as a one-pass read (find) does, read as
# a screen reader reads them. Without ext4 here (nor an ext4 image that can be mounted), the
# test is skipped.
source "$(dirname "$0")/accessible_lists.sh" "$@"

# A folder on ext4: the test's own when it is on ext4, else a file system made in a file.
place="$E2E_TMP"
if [[ "$(stat -f -c %T "$E2E_TMP")" != ext2/ext3 ]]; then
    command -v mkfs.ext4 >/dev/null || { echo "SKIP: $E2E_TMP is not on ext4, and mkfs.ext4 is missing"; exit 77; }
    truncate -s 64M "$E2E_TMP/ext4.img"
    mkfs.ext4 -q -F "$E2E_TMP/ext4.img"
    mkdir "$E2E_TMP/ext4"
    mount -o loop "$E2E_TMP/ext4.img" "$E2E_TMP/ext4" 2>"$E2E_TMP/mount.log" ||
        { echo "SKIP: $E2E_TMP is not on ext4, and an ext4 image cannot be mounted here: $(cat "$E2E_TMP/mount.log")"; exit 77; }
    unmount_image() {
        e2e_stop_all
        umount "$E2E_TMP/ext4" || true
        e2e_cleanup
    }
    trap unmount_image EXIT
    place="$E2E_TMP/ext4"
fi

# As many ranges as the read-ahead reads: the cores this process may run on, up to four.
cores=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)
ranges=$((cores < 4 ? cores : 4))
shrunk="$place/encogida"
made=$(/usr/bin/python3 "$E2E_HERE/shrunk_folder.py" "$shrunk" "$ranges")
[[ "$made" == indexed ]] || { echo "SKIP: ext4 kept no hash index for the folder here"; exit 77; }
((ranges > 1)) || echo "note: one core here: the read-ahead reads the folder in one pass"
cd "$shrunk"
start_readable
cd "$E2E_TMP"

read_lists
files=$(list_entries Archivos)
icons=$(find "$shrunk" -maxdepth 1 -type f -name '*.ico' -printf '%f\n' | sort)
[[ $(wc -l <<<"$icons") == 2 ]] || fail "the folder was not made as meant: $icons"
[[ "$(sort <<<"$files")" == "$icons" ]] || fail "file list ($ranges ranges): '$files', not '$icons'"
# The folder list: the chain down to the folder, then its three subfolders, once each.
list_entries Carpetas >"$E2E_TMP/folders"
subfolders=$(find "$shrunk" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
chain=$(tr -cd / <<<"$shrunk" | wc -c)
[[ $(wc -l <"$E2E_TMP/folders") == $((chain + 1 + 3)) && "$(tail -n 3 "$E2E_TMP/folders" | sort)" == "$subfolders" ]] ||
    fail "folder list: $(tr '\n' '|' <"$E2E_TMP/folders"), not ending in $(tr '\n' '|' <<<"$subfolders")"
click_first_file "$(head -n1 <<<"$files")"
read_lists
[[ "$(list_entries label)" == *"2 ìconos."* ]] || fail "count: $(list_entries label | tr '\n' '|')"
shot "$MAIN" shrunk-folder
close_main
echo "PASS"
