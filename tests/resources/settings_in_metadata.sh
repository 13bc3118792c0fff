#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures a scratch tree with settings full of characters that XML and roff treat
# specially, and checks that the metadata and the manual page still validate and show them
# as given. Usage: settings_in_metadata.sh CMAKE SOURCE_DIR
set -euo pipefail
cmake=$1 source=$2
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

author='Ana & Luis <Pérez-Gil> \o/'
email='ana.perez-gil@example.org'
website='https://example.org/orvanto/?a=1&b=2'
"$cmake" -S "$source" -B "$tmp" -G Ninja -DBUILD_TESTING=OFF -DORVANTO_AUTHOR_NAME="$author" \
    -DORVANTO_AUTHOR_EMAIL="$email" -DORVANTO_WEBSITE="$website" >"$tmp/configure.log" 2>&1 ||
    { cat "$tmp/configure.log"; exit 1; }
id=org.example.orvanto
bash "$here/desktop_metadata.sh" "$source/resources/$id.desktop" "$tmp/resources/$id.metainfo.xml" "$author" "$email" "$website"
bash "$here/manual_page.sh" "$tmp/docs/orvanto.1" "$author" "$email" "$website"
