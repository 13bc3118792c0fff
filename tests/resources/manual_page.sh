#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual page renders without a single warning from groff or man, in Spanish, and names
# the settings of the build it was made in.
# Usage: manual_page.sh PAGE AUTHOR EMAIL WEBSITE
set -euo pipefail
page=$1 author=$2 email=$3 website=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

# -k: through preconv, as man does, since the page is UTF-8.
out=$(groff -ww -z -k -man "$page" 2>&1) || fail "groff: $out"
[[ -z "$out" ]] || fail "groff warns: $out"
# What lintian runs on an installed page.
out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || fail "man: $out"
[[ -z "$out" ]] || fail "man warns: $out"

text=$(groff -k -man -Tutf8 -rLL=200n -P -cbou "$page" 2>/dev/null)
for heading in NOMBRE SINOPSIS DESCRIPCIÓN VENTANAS OPCIONES ARCHIVOS "VALORES FIJADOS AL COMPILAR" DIAGNÓSTICOS AUTOR; do
    grep -qx "$heading" <<<"$text" || fail "no section $heading"
done
for window in "Ventana principal" "Ventana de prueba" "Acerca de Orvanto"; do
    grep -q "^ *$window\$" <<<"$text" || fail "no part on the window $window"
done
grep -q "orvanto: no hay pantalla: la variable DISPLAY no está definida" <<<"$text" || fail "the message without a display is missing"
# The previews are named by their tooltips, in the program's own decimal form.
for tooltip in "“Normal”" "“2.7 x”" "“Reducido”"; do
    grep -qF "$tooltip" <<<"$text" || fail "the tooltip $tooltip is not named"
done
! grep -q '2,7' <<<"$text" || fail "the enlargement is written 2,7; the program shows 2.7 x"
grep -q 'doble clic, o Intro, la abre' <<<"$text" || fail "how a folder is opened is not said"
# The one argument: a file or a folder, and what a file given does.
grep -A1 -x SINOPSIS <<<"$text" | grep -qx ' *orvanto \[ARCHIVO | CARPETA\]' ||
    fail "the synopsis is: $(grep -A1 -x SINOPSIS <<<"$text" | tail -n 1)"
grep -A3 -x OPCIONES <<<"$text" | tr '\n' ' ' | grep -q 'toma a lo sumo un argumento, un archivo o una carpeta' ||
    fail "the options section does not say what the argument is"
for value in "$author" "$email" "$website"; do
    grep -qF -- "$value" <<<"$text" || fail "the setting $value is not shown"
done
grep -A3 -x 'ESTADO DE SALIDA' <<<"$text" | tr '\n' ' ' | grep -q 'conexión con el servidor X' ||
    fail "the exit status section does not say that 1 means the connection to the X server broke"

# Spanish set as a terminal shows it: groff knows only English hyphenation, so no word may be
# split at a line's end, and no text the program shows (quoted) may run over two lines.
mapfile -t quoted < <(grep -o '“[^”]*”' <<<"$text" | sort -u)
((${#quoted[@]} >= 8)) || fail "only ${#quoted[@]} quoted texts found in the page"
for width in 40 50 60 66 72 78 80 90 100 120; do
    narrow=$(groff -k -man -Tutf8 -rLL=${width}n -P -cbou "$page" 2>/dev/null)
    split=$(grep -nE '[[:alpha:]](‐|-)$' <<<"$narrow" || true)
    [[ -z "$split" ]] || fail "at $width columns a word is hyphenated: $split"
    for text_shown in "${quoted[@]}"; do
        grep -qF -- "$text_shown" <<<"$narrow" || fail "at $width columns $text_shown runs over two lines"
    done
done
echo "PASS"
