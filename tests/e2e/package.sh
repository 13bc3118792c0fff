# SPDX-License-Identifier: MIT
# The Debian package as a user gets it: script/package builds it, lintian finds nothing to
# warn about, it holds the program's files and nothing else, what it installs passes the
# desktop's validators and gives a software centre's catalogue the component with its icons,
# and the program unpacked from it starts and shows its main window.
source "$(dirname "$0")/lib.sh"
out="$E2E_TMP/out"
step "the package built"
deb=$("$ORVANTO_SOURCE/script/package" "$out") || fail "script/package failed"
[[ "$deb" == "$out/orvanto_1.0.8-1_$(dpkg --print-architecture).deb" && -f "$deb" ]] || fail "package at '$deb'"
# The package build compiles the program only, no test.
! grep -q "LifecycleTest" "$out/build.log" || fail "the package build built the tests"

# Errors and warnings, overrides applied. Newer lintian (Debian 13 on) no longer takes the
# program's Spanish "Autor" for a misspelling, and calls the override that says so, which
# older lintian needs, mismatched: that one is no fault.
spanish_override='mismatched-override spelling-error-in-binary Autor Author'
step "lintian"
report=$(lintian --fail-on none "$out"/orvanto_*.changes 2>&1) || fail "lintian: $report"
report=$(grep -v -e 'running with root privileges' -e "$spanish_override" -e '^N: ' <<<"$report" || true)
[[ -z "$report" ]] || fail "lintian reports: $report"
# At the pedantic informational level too, the Spanish word "autor" is no misspelling: the
# overrides say the texts are Spanish.
report=$(lintian -I --pedantic "$out"/orvanto_*.changes 2>&1 || true)
report=$(grep -v -e "$spanish_override" <<<"$report" || true)
! grep -qi 'autor' <<<"$report" || fail "lintian takes Spanish for English: $(grep -i autor <<<"$report")"

listing=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' ')
expected="./usr/bin/orvanto ./usr/share/applications/org.example.orvanto.desktop \
./usr/share/doc/orvanto/changelog.Debian.gz ./usr/share/doc/orvanto/copyright \
./usr/share/icons/hicolor/128x128/apps/orvanto.png ./usr/share/icons/hicolor/16x16/apps/orvanto.png \
./usr/share/icons/hicolor/256x256/apps/orvanto.png ./usr/share/icons/hicolor/32x32/apps/orvanto.png \
./usr/share/icons/hicolor/48x48/apps/orvanto.png ./usr/share/icons/hicolor/64x64/apps/orvanto.png \
./usr/share/icons/hicolor/scalable/apps/orvanto.svg ./usr/share/lintian/overrides/orvanto ./usr/share/man/man1/orvanto.1.gz \
./usr/share/metainfo/org.example.orvanto.metainfo.xml "
[[ "$listing" == "$expected" ]] || fail "the package holds: $listing"
[[ $(dpkg-deb -f "$deb" Maintainer) == "Equipo Orvanto <orvanto@example.org>" ]] || fail "maintainer $(dpkg-deb -f "$deb" Maintainer)"
# The X11 platform plugin is no library the program links, so shlibs cannot find it.
[[ $(dpkg-deb -f "$deb" Depends) == *qt6-qpa-plugins* ]] || fail "no dependency on the platform plugins"
# Without X the program runs on Qt's Wayland plugin, which a desktop installation brings along.
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-wayland* ]] || fail "the Wayland plugin is not recommended"

step "what the package installs"
root="$E2E_TMP/root"
dpkg-deb -x "$deb" "$root"
out=$(desktop-file-validate "$root/usr/share/applications/org.example.orvanto.desktop" 2>&1) && [[ -z "$out" ]] ||
    fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --pedantic --no-color "$root/usr/share/metainfo/org.example.orvanto.metainfo.xml" 2>&1) ||
    fail "appstreamcli: $out"
# A software centre finds the component and its icons in what the package installs.
out=$(bash "$ORVANTO_SOURCE/tests/resources/software_centre.sh" "$root" 2>&1) || fail "software centre: $out"
out=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/orvanto.1.gz" 2>&1 >/dev/null)
[[ -z "$out" ]] || fail "man warns: $out"

step "the packaged program started"
start_x
ORVANTO_BIN="$root/usr/bin/orvanto"
start_main
win=$MAIN
[[ $(client_size "$win") == "345x218" ]] || fail "main window is $(client_size "$win")"
# The dock pairs the packaged program's window with the menu entry the package installs.
entry_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/org.example.orvanto.desktop")
[[ -n "$entry_class" && $(xprop -id "$win" WM_CLASS) == *", \"$entry_class\"" ]] ||
    fail "WM_CLASS $(xprop -id "$win" WM_CLASS), the entry's StartupWMClass '$entry_class'"
close_main "packaged program after close"
echo "PASS"
