# SPDX-License-Identifier: MIT
# The program writes nothing. Started outside a desktop session's message bus, with its home
# and every XDG folder empty (the runtime folder private, as a session has it), a user goes
# through every window: two icons chosen in the file list, the test window and its colour
# dialog (a custom colour tried, confirmed once, cancelled once), the About dialog. Under
# strace, nothing may be created, written, renamed or removed anywhere, no file opened for
# writing and no program started; afterwards the folders are as empty as before and the
# icons untouched. Then once more outside a session (no runtime folder named, as under su or
# sudo), with a private home and with one others may read: nothing made there either, and
# nothing printed.
source "$(dirname "$0")/lib.sh"
start_x

icons="$E2E_TMP/iconos"
mkdir -p "$icons"
for pair in azul:'#2850dc' verde:'#28a028'; do
    convert -size 32x32 xc:none -fill "${pair#*:}" -draw 'rectangle 4,4 27,27' "PNG32:$E2E_TMP/part.png"
    convert "$E2E_TMP/part.png" "$icons/${pair%%:*}.ico"
done
before=$(cd "$icons" && ls -lA --time-style=full-iso && md5sum ./*)

root="$E2E_TMP/usuario"
mkdir -p "$root"/{home,config,cache,data,state,runtime}
chmod 0700 "$root/runtime"
# One trace file a thread (-ff), so that no call is split by another thread's.
trace="$E2E_TMP/trace"
# LeakSanitizer stops the program's threads with ptrace, which strace already holds: under
# strace it cannot run, so leaks are left to the other tests of the sanitizer build.
(cd "$icons" && exec env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER \
    HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" \
    XDG_DATA_HOME="$root/data" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -ff -qq -o "$trace" -e trace=%file,memfd_create,bind "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS+=("$APP_PID")

# strace's child is the program, whose pid its windows carry.
has_child() { pgrep -P "$1" >/dev/null; }
wait_until "$E2E_PATIENCE" "strace to start the program" has_child "$APP_PID"
program=$(pgrep -P "$APP_PID")
wait_window MAIN '^Orvanto   Versión 1\.0\.8$' "the main window" "$program"
xdotool keyup alt ctrl shift super
# The pixels of a window in one colour.
pixels_of() {
    import -window "$1" "$E2E_TMP/pixels.png"
    convert "$E2E_TMP/pixels.png" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
orange_shown() { (($(pixels_of "$dialog" '#ff8000') > 1000)); }

step "two icons chosen"
# The file list (208, 112 px): a click on the first icon, then Down to the second.
click_in "$MAIN" 240 120
wait_title "$MAIN" "Orvanto - Versión 1.0.8 azul.ico"
xdotool key Down
wait_title "$MAIN" "Orvanto - Versión 1.0.8 verde.ico"

step "the test window and its colour dialog"
# The test window from the normal preview, its colour dialog confirmed, then cancelled.
click_in "$MAIN" 40 64
wait_window test_win '^Prueba$' "Prueba after a click on the preview" "$program"
activate "$test_win" "Prueba"
click_in "$test_win" 10 10
wait_window dialog '^Selecciona color$' "the colour dialog after a click on Prueba" "$program"
activate "$dialog" "the colour dialog"
xdotool key alt+h ctrl+a type '#ff8000'
wait_until "$E2E_PATIENCE" "the colour typed in shown in the dialog" orange_shown
# Alt+A is where Qt's Spanish texts put "Añadir a los colores personalizados": a user's try to
# keep the colour as a custom one, which would have it stored (this dialog shows no custom
# colours, so the key finds no button). A button pressed by its mnemonic clicks a moment
# after the key is handled: the dialog stays open a while longer than that.
xdotool key alt+a
outlast_toolkit_interval
xdotool key Return
wait_hidden "$dialog" "Enter did not close the colour dialog"
click_in "$test_win" 10 10
wait_window dialog '^Selecciona color$' "the colour dialog opened again" "$program"
activate "$dialog" "the colour dialog opened again"
xdotool key Escape
wait_hidden "$dialog" "Esc did not close the colour dialog"
wmctrl -i -c "$test_win"
wait_hidden "$test_win" "the close box did not hide Prueba"

step "the About dialog"
# "Acerca de.." (152, 196): the About dialog, hidden with Esc, then shown again and closed.
click_in "$MAIN" 152 196
wait_window about '^Acerca de Orvanto$' "the About dialog" "$program"
activate "$about" "the About dialog"
xdotool key Escape
wait_hidden "$about" "Esc did not hide the About dialog"
click_in "$MAIN" 152 196
wait_window about '^Acerca de Orvanto$' "the About dialog the second time" "$program"
wmctrl -i -c "$about"
wait_hidden "$about" "the close box did not close the About dialog"

close_main

# The trace may hold failed calls (they change nothing; Qt, for one, checks that the runtime
# folder is there by trying to create it, and gets EEXIST), but no successful call that
# creates, changes or removes a file, no open for writing (not even of /dev/null, which the
# program has no need of) and no start of another program, even a failed one. The X
# connection is a socket connect, not a file, and needs no allowance.
offences_in() {
    awk '
    / = -1 / && !/^execve/ { next }          # failed calls changed nothing (but a failed start is a start)
    /^execve\(/ { if (++starts > 1) print FILENAME ": " $0; next }   # the program itself, once
    /^(open|openat|openat2|creat)\(/ {
        if ($0 !~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND/ && $0 !~ /^creat\(/) next
        print FILENAME ": " $0; next
    }
    /^(mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|rmdir|link|linkat|symlink|symlinkat|truncate|mknod|mknodat|chmod|fchmodat|chown|lchown|fchownat|utime|utimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr|bind|memfd_create)\(/ { print FILENAME ": " $0 }
' "$1".*
}
offences=$(offences_in "$trace")
[[ -z "$offences" ]] || fail "the program wrote or started something:
$offences"
grep -q '^execve(' "$trace".* || fail "the trace holds no start of the program"
left=$(find "$root" -mindepth 2)
[[ -z "$left" ]] || fail "left behind: $left"
after=$(cd "$icons" && ls -lA --time-style=full-iso && md5sum ./*)
[[ "$before" == "$after" ]] || fail "the icon folder changed"

step "outside a session"
# Outside a session (su, sudo, ssh) no runtime folder is named; the toolkit would make one
# in the temporary folder. The home folder is private, as root's is, or readable by others, as
# homes made before Debian 12 are. Nothing may be made, there or anywhere, and the program says
# nothing.
for mode in 0700 0755; do
    outside="$E2E_TMP/fuera-$mode"
    mkdir -p "$outside"/{home,tmp}
    chmod "$mode" "$outside/home"
    (cd "$icons" && exec env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u XDG_RUNTIME_DIR \
        -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
        HOME="$outside/home" TMPDIR="$outside/tmp" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -ff -qq -o "$E2E_TMP/outside-$mode" -e trace=%file,memfd_create,bind "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
    wait_until "$E2E_PATIENCE" "strace to start the program outside a session (home $mode)" has_child "$APP_PID"
    wait_window MAIN '^Orvanto   Versión 1\.0\.8$' "the main window outside a session (home $mode)" "$(pgrep -P "$APP_PID")"
    click_in "$MAIN" 240 120
    wait_title "$MAIN" "Orvanto - Versión 1.0.8 azul.ico"
    close_main "exit status outside a session (home $mode)"
    offences=$(offences_in "$E2E_TMP/outside-$mode")
    [[ -z "$offences" ]] || fail "outside a session (home $mode), the program wrote or started something:
$offences"
    left=$(find "$outside" -mindepth 2)
    [[ -z "$left" ]] || fail "left behind outside a session (home $mode): $left"
    [[ ! -s "$E2E_TMP/app.log" ]] || fail "the program printed outside a session (home $mode): $(cat "$E2E_TMP/app.log")"
done
echo PASS
