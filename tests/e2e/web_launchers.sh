# SPDX-License-Identifier: MIT
# The author line on desktops with and without a web browser: where the desktop has no
# program to open web addresses, a click on it does nothing, says nothing on the terminal
# and leaves the dialog as it was; where the only launcher is a browser on PATH or one that
# $BROWSER names, that one gets the address. The program writes nothing to the terminal. Outside a
# desktop session (no runtime folder named) the launcher gets the address all the same, and no
# runtime folder: none is named to it, and none is made, whatever the home.
source "$(dirname "$0")/lib.sh"
: "${ORVANTO_WEBSITE:?the configured website address}"

start_x
# A desktop session's runtime folder: without one the toolkit warns about it on its own.
export XDG_RUNTIME_DIR="$E2E_TMP/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset BROWSER DEFAULT_BROWSER

# A program that writes each call's arguments to $E2E_TMP/opened, and the runtime folder named
# to it ("none" for none) to $E2E_TMP/runtime-given, at $1.
stand_in() {
    mkdir -p "$(dirname "$1")"
    printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened"\nprintf "%%s\\n" "${XDG_RUNTIME_DIR:-none}" >>"%s/runtime-given"\n' \
        "$E2E_TMP" "$E2E_TMP" >"$1"
    chmod +x "$1"
}
# Homes outside a session: the user's alone, and readable by others.
mkdir -p "$E2E_TMP/homes"/{private,shared} "$E2E_TMP/tmp"
chmod 0700 "$E2E_TMP/homes/private"
chmod 0755 "$E2E_TMP/homes/shared"

# case name | the program's PATH (below $E2E_TMP) | stand-ins to make there | BROWSER | opened? |
# home outside a session (- inside one)
cases=(
    "nothing to open with|none||-|no|-"
    "a browser on PATH only|firefox|firefox|-|yes|-"
    "the browser BROWSER names|own|mi-navegador|mi-navegador|yes|-"
    "xdg-open outside a session, a home others read|xdg|xdg-open|-|yes|shared"
    "the browser BROWSER names outside a session, a private home|own|mi-navegador|mi-navegador|yes|private"
    "nothing to open with outside a session|none||-|no|shared"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name folder programs browser expected home <<<"$row"
    step "$name"
    rm -f "$E2E_TMP/opened" "$E2E_TMP/runtime-given"
    mkdir -p "$E2E_TMP/$folder"
    for program in $programs; do stand_in "$E2E_TMP/$folder/$program"; done
    app_env=()
    [[ "$home" == - ]] || app_env=(-u XDG_RUNTIME_DIR HOME="$E2E_TMP/homes/$home" TMPDIR="$E2E_TMP/tmp")
    [[ "$browser" == - ]] || app_env+=(BROWSER="$browser")
    (cd "$E2E_TMP" && exec env "${app_env[@]}" PATH="$E2E_TMP/$folder" "$ORVANTO_BIN") >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
    wait_window MAIN '^Orvanto   Versión 1\.0\.8$' "the main window ($name)"
    xdotool keyup alt ctrl shift super
    click_in "$MAIN" 152 196
    wait_window about '^Acerca de Orvanto$' "the About dialog ($name)"
    # The author line lies at 16,151 (258 x 79).
    click_in "$about" 100 200
    [[ "$expected" == no ]] || wait_until "$E2E_PATIENCE" "a call of the launcher ($name)" test -s "$E2E_TMP/runtime-given"
    # Esc is handled after the click: once the dialog is hidden, the click's work is done,
    # and once the launchers it started have ended, all they were given is in the files.
    activate "$about" "the About dialog ($name)"
    xdotool key Escape
    wait_hidden "$about" "$name: Esc did not hide the dialog after the click"
    wait_until "$E2E_PATIENCE" "the launchers to end ($name)" openers_done "$E2E_TMP/$folder"
    if [[ "$expected" == yes ]]; then
        [[ "$(cat "$E2E_TMP/opened")" == "$ORVANTO_WEBSITE" ]] || fail "$name: the launcher was given '$(cat "$E2E_TMP/opened")'"
        given=$(cat "$E2E_TMP/runtime-given")
        if [[ "$home" == - ]]; then
            [[ "$given" == "$XDG_RUNTIME_DIR" ]] || fail "$name: the launcher was given the runtime folder '$given'"
        else
            [[ "$given" == none ]] || fail "$name: the launcher was given the runtime folder '$given'"
        fi
    else
        [[ ! -e "$E2E_TMP/opened" ]] || fail "$name: something was opened: $(cat "$E2E_TMP/opened")"
    fi
    kill -0 "$APP_PID" 2>/dev/null || fail "$name: the program ended"
    close_main "$name: closing the main window"
    [[ ! -s "$E2E_TMP/app.log" ]] || fail "$name: the program wrote to the terminal: $(cat "$E2E_TMP/app.log")"
    made=$(find "$E2E_TMP/tmp" "$E2E_TMP/homes" -mindepth 2)
    [[ -z "$made" ]] || fail "$name: made $made"
done
echo "PASS"
