# SPDX-License-Identifier: MIT
# Bad surroundings give a clear result: without a display the program says why in one
# line and exits non-zero at once; with a locale that is not UTF-8 the Spanish title
# still reads right, and so with a locale that is not Spanish or that the system lacks;
# started in a folder that was removed, it starts all the same; started among libraries of
# the names it links, it loads none of them; outside a desktop session it prints nothing and
# makes no runtime folder, whatever the home; when the display goes away the program ends at once, non-zero.
source "$(dirname "$0")/lib.sh"

check_refused() {
    local what=$1
    shift
    local status=0
    env "$@" timeout 10 "$ORVANTO_BIN" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
    [[ $status -ne 0 && $status -ne 124 ]] || fail "$what: exit status $status"
    [[ $(wc -l <"$E2E_TMP/err") -eq 1 ]] || fail "$what: expected one line, got: $(cat "$E2E_TMP/err")"
    grep -q 'pantalla' "$E2E_TMP/err" || fail "$what: $(cat "$E2E_TMP/err")"
}
step "no display"
check_refused "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
check_refused "a display nobody serves" -u QT_QPA_PLATFORM DISPLAY=:31999

start_x
for locale in C POSIX C.UTF-8 en_US.UTF-8 es_ES.ISO-8859-1 de_DE@euro; do
    step "LC_ALL=$locale"
    # bash itself warns about a locale the system lacks; the program is what is tested.
    { LC_ALL=$locale LANG=$locale start_app; } 2>/dev/null
    wait_window MAIN '^Orvanto' "a window with LC_ALL=$locale"
    title=$(window_title "$MAIN")
    [[ "$title" == "Orvanto   Versión 1.0.8" ]] || fail "title with LC_ALL=$locale: '$title'"
    close_main "exit with LC_ALL=$locale"
done
step "started in a removed folder"
# Started in a folder that no longer exists.
mkdir "$E2E_TMP/gone"
(cd "$E2E_TMP/gone" && rmdir "$E2E_TMP/gone" && exec "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
APP_PID=$!
E2E_PIDS+=("$APP_PID")
wait_window MAIN '^Orvanto' "a window when started in a removed folder"
[[ "$(window_title "$MAIN")" == "Orvanto   Versión 1.0.8" ]] || fail "title when started in a removed folder"
close_main "exit when started in a removed folder"
# Started in a folder that holds libraries named like those the program links, it loads the
# system's: nothing in the folder it starts in is run.
step "started among stand-in libraries"
lure="$E2E_TMP/con-bibliotecas"
mkdir -p "$lure"
printf '%s\n' '#include <stdio.h>' \
    '__attribute__((constructor)) static void loaded(void) { FILE *f = fopen("cargada", "w"); if (f) fclose(f); }' \
    >"$E2E_TMP/lure.c"
for library in $(readelf -d "$ORVANTO_BIN" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
    "${CC:-cc}" -shared -fPIC -o "$lure/$library" "$E2E_TMP/lure.c" || fail "cannot build a stand-in $library"
done
start_main "$lure"
[[ ! -e "$lure/cargada" ]] || fail "a library in the start folder was loaded"
close_main "exit when started among stand-in libraries"
# Outside a desktop session (su, sudo: no runtime folder named) the program prints nothing more
# than it does inside one in the same locale (nothing at all in a UTF-8 locale; newer toolkits
# say that they switch a locale that is not UTF-8 to UTF-8, session or not), and no runtime
# folder is made in the temporary folder: whatever the home, private (as root's, and a new
# user's since Debian 12), readable by others (homes made before Debian 12) or none at all (the
# user nobody's).
step "outside a desktop session"
mkdir -p "$E2E_TMP/fuera"/{private,shared,tmp} "$E2E_TMP/dentro"
chmod 0700 "$E2E_TMP/fuera/private" "$E2E_TMP/dentro"
chmod 0755 "$E2E_TMP/fuera/shared"
start_and_close() { # LOG ENV...: the program started with the environment, its window closed
    local log=$1
    shift
    (exec env "$@" "$ORVANTO_BIN") >"$log" 2>&1 &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
    wait_window MAIN '^Orvanto' "the main window with $*"
    close_main "exit with $*"
}
for locale in C.UTF-8 es_ES.ISO-8859-1; do
    start_and_close "$E2E_TMP/inside.log" XDG_RUNTIME_DIR="$E2E_TMP/dentro" LC_ALL=$locale HOME="$E2E_TMP/fuera/private" \
        TMPDIR="$E2E_TMP/fuera/tmp"
    [[ $locale != *UTF-8 || ! -s "$E2E_TMP/inside.log" ]] || fail "printed with LC_ALL=$locale: $(cat "$E2E_TMP/inside.log")"
    for home in "$E2E_TMP/fuera/private" "$E2E_TMP/fuera/shared" /nonexistent; do
        start_and_close "$E2E_TMP/app.log" -u XDG_RUNTIME_DIR LC_ALL=$locale HOME="$home" TMPDIR="$E2E_TMP/fuera/tmp"
        cmp -s "$E2E_TMP/inside.log" "$E2E_TMP/app.log" ||
            fail "printed outside a session with LC_ALL=$locale, home $home: $(diff "$E2E_TMP/inside.log" "$E2E_TMP/app.log")"
        made=$(find "$E2E_TMP/fuera" -mindepth 2)
        [[ -z "$made" ]] || fail "made outside a session with LC_ALL=$locale, home $home: $made"
    done
done
step "the display goes away"
# The display goes away under a running program: it must end, not hang or spin.
start_main
kill "$XVFB_PID"
wait_exit "$APP_PID" "$E2E_PATIENCE"
[[ "$EXIT_STATUS" != running && "$EXIT_STATUS" != 0 ]] || fail "after the display went away: $EXIT_STATUS"
echo PASS
