#!/bin/sh
# Installs the built program into a temporary prefix, validates the desktop entry and the
# AppStream metadata there, and starts the installed program as the desktop's menu would,
# with the installed sample lists. Usage: install-check.sh BUILD-DIR
set -eu

build=$1
source=$(pwd)
prefix=$(mktemp -d /tmp/morvela-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix"
for file in bin/morvela share/applications/org.example.morvela.desktop \
        share/metainfo/org.example.morvela.metainfo.xml \
        share/dbus-1/services/org.example.morvela.service \
        share/icons/hicolor/32x32/apps/morvela.png \
        share/icons/hicolor/64x64/apps/morvela.png \
        share/icons/hicolor/128x128/apps/morvela.png \
        share/morvela/kao1.txt share/morvela/morvela1.txt; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done

desktop-file-validate "$prefix/share/applications/org.example.morvela.desktop"
echo "desktop entry: valid"
# The bus runs the installed program, by the name the desktop file's ID gives.
service=$prefix/share/dbus-1/services/org.example.morvela.service
grep -qx "Name=org.example.morvela" "$service" && grep -qx "Exec=$prefix/bin/morvela" "$service" ||
    { echo "D-Bus service file wrong:" >&2; cat "$service" >&2; exit 1; }
echo "D-Bus service file: names the installed program"
appstreamcli validate --no-net "$prefix/share/metainfo/org.example.morvela.metainfo.xml"

sh "$source/scripts/run-check.sh" "$prefix"
