# SPDX-License-Identifier: MIT
# The desktop opens icon files with the program: once its desktop entry is installed (here for
# this user alone, as a package installs it for all), the desktop's database offers it for both
# names of the icon type, and with it as the default `gio open FILE` and `xdg-open FILE` start
# it with that file chosen; `gtk-launch ENTRY FILE` does the same; a launcher that hands no file
# (dex, as a menu does) starts it as without an argument, where the launcher stands.
# With E2E_SHOT_DIR set, the screenshots are kept there.
source "$(dirname "$0")/accessible_lists.sh" "$@"
xdotool mousemove 0 0
# What read_lists read last: the entries of one list ("Archivos", "Carpetas") or the labels'
# texts ("label"), one a line.
read_entries() { sed -n "s/^$1"$'\t'"//p" "$E2E_TMP/lists"; }

entry_id=$(basename "$ORVANTO_SOURCE"/resources/*.desktop)
home="$E2E_TMP/casa"
mkdir -p "$home/.config" "$home/.local/share/applications" "$home/.cache"
# A desktop of this test's own: no desktop named, so every launcher takes its generic way.
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
export XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg
applications="$XDG_DATA_HOME/applications"
cp "$ORVANTO_SOURCE/resources/$entry_id" "$applications/"
update-desktop-database "$applications" || fail "update-desktop-database failed"
# The program by the name the entry's Exec gives, first on PATH, as a package installs it.
mkdir -p "$E2E_TMP/bin"
ln -s "$ORVANTO_BIN" "$E2E_TMP/bin/orvanto"
export PATH="$E2E_TMP/bin:$PATH"

# The desktop's database offers the program for icon files, whichever name the type is given.
step "the desktop's offer for icon files"
for type in image/vnd.microsoft.icon image/x-icon; do
    offered=$(gio mime "$type" 2>&1) || true
    grep -qF "$entry_id" <<<"$offered" || fail "the desktop does not offer $entry_id for $type: $offered"
done
# The user makes it the default for icon files.
printf '[Default Applications]\nimage/vnd.microsoft.icon=%s\nimage/x-icon=%s\n' "$entry_id" "$entry_id" \
    >"$XDG_CONFIG_HOME/mimeapps.list"

# Icons in a folder whose name has a blank and an accent, as users' folders do.
icons="$E2E_TMP/mis íconos"
mkdir -p "$icons"
cp "$ORVANTO_SOURCE/resources/box.ico" "$icons/caja nueva.ico"
cp "$ORVANTO_SOURCE/resources/book.ico" "$icons/libro.ico"
here="$E2E_TMP/aqui"
mkdir -p "$here"
cp "$ORVANTO_SOURCE/resources/envelope.ico" "$here/sobre.ico"

# A main window on this display, managed by the window manager, in MAIN; else the launcher's
# words in E2E_SEEN.
program_up() {
    MAIN=$(xdotool search --onlyvisible --name '^Orvanto(   Versión| - Versión)' 2>/dev/null | head -n1) || true
    if [[ -n "$MAIN" ]] && xprop -id "$MAIN" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; then
        return 0
    fi
    E2E_SEEN=$(cat "$E2E_TMP/launcher.log")
    return 1
}
program_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }

# Runs a launcher from $here, as a file manager or a menu would; the program it starts is its
# child, and no child of this script: found by its main window on this display, which names its
# process (APP_PID); MAIN is that window, painted, and the lists are read.
launch() {
    local how=$1
    shift
    e2e_doing "starting the program through $how"
    (cd "$here" && exec "$@") >"$E2E_TMP/launcher.log" 2>&1 &
    E2E_PIDS+=("$!")
    wait_until "$E2E_PATIENCE" "a main window started by $how" program_up
    APP_PID=$(xprop -id "$MAIN" _NET_WM_PID | sed -n 's/^_NET_WM_PID(CARDINAL) = //p')
    [[ -n "$APP_PID" ]] || fail "the window started by $how names no process"
    E2E_PIDS+=("$APP_PID")
    wait_painted "$MAIN"
    read_lists
}

# Closes the main window as a user does; the program ends (its status is its launcher's to read).
close_launched() {
    wmctrl -i -c "$MAIN"
    wait_until "$E2E_PATIENCE" "the program to end once its main window was closed" program_ended
}

# The main window shows the file chosen in its folder, with no box.
expect_chosen() {
    local how=$1 name=$2 got
    wait_title "$MAIN" "Orvanto - Versión 1.0.8 $name"
    read_lists
    got=$(read_entries Archivos | tr '\n' '|')
    [[ "$got" == "caja nueva.ico|libro.ico|" ]] || fail "started by $how, the file list shows: $got"
    got=$(read_entries Carpetas | tail -n 1)
    [[ "$got" == "mis íconos" ]] || fail "started by $how, the folder list has open: $got"
    got=$(read_entries label | grep 'ìconos\.$' || true)
    [[ "$got" == "2 ìconos." ]] || fail "started by $how, the count: $got"
    ! read_entries label | grep -q 'El Archivo' || fail "a message box when started by $how"
}

# 1. gio open, as GNOME's and other GLib file managers open a file.
step "gio open"
launch "gio open" gio open "$icons/caja nueva.ico"
expect_chosen "gio open" "caja nueva.ico"
shot "$MAIN" open-with-gio
close_launched

# 2. xdg-open, which desktops without GLib's launcher use.
step "xdg-open"
launch "xdg-open" xdg-open "$icons/libro.ico"
expect_chosen "xdg-open" libro.ico
close_launched

# 3. gtk-launch, by the entry's name, with a file.
step "gtk-launch"
launch "gtk-launch" gtk-launch "${entry_id%.desktop}" "$icons/libro.ico"
expect_chosen "gtk-launch" libro.ico
close_launched

# 4. dex, as a menu starts the entry: no file handed, so the program starts as without an
# argument, in the folder it was started in, with nothing chosen.
step "dex"
launch "dex" dex "$applications/$entry_id"
got=$(read_entries Archivos | tr '\n' '|')
[[ "$got" == "sobre.ico|" ]] || fail "started by dex, the file list: $got"
[[ "$(window_title "$MAIN")" == "Orvanto   Versión 1.0.8" ]] || fail "started by dex, the title is $(window_title "$MAIN")"
shot "$MAIN" open-with-menu
close_launched
echo "PASS"
