#!/usr/bin/env bash
# Installs the build into a private prefix with `cmake --install` and checks what a desktop
# finds there: every expected file, desktop entries that desktop-file-validate accepts, AppStream
# descriptions that appstreamcli accepts without the network, icons at each size for the icon
# each entry names, programs for each Exec line, and manual pages that render cleanly.
# Usage: installed_files_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log" >&2; exit 1; }

expected=(
    bin/velmora-server bin/velmora-client bin/velmora-db bin/velmora-transfer
    share/applications/velmora-server.desktop share/applications/velmora-client.desktop
    share/metainfo/nl.velmora.server.metainfo.xml share/metainfo/nl.velmora.client.metainfo.xml
    share/man/man1/velmora-db.1.gz share/man/man1/velmora-transfer.1.gz
    share/man/man1/velmora-server.1.gz share/man/man1/velmora-client.1.gz
)
for program in velmora-server velmora-client; do
    for size in 16 32 48 256; do
        expected+=("share/icons/hicolor/${size}x${size}/apps/$program.png")
    done
    expected+=("share/icons/hicolor/scalable/apps/$program.svg")
done
for file in "${expected[@]}"; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for program in velmora-server velmora-client velmora-db velmora-transfer; do
    [ -x "$prefix/bin/$program" ] || fail "not executable: bin/$program"
done
[ -d "$prefix/share/velmora/pdf" ] || fail "no shared forms folder share/velmora/pdf"

# A PNG's size is in its header: width and height as 4-byte numbers from byte 16.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }

for entry in "$prefix"/share/applications/*.desktop; do
    name=$(basename "$entry" .desktop)
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses $name.desktop"
    value() { sed -n "s/^$1=//p" "$entry"; }
    [ "$(value Categories)" = "Office;Finance;" ] || fail "$name: Categories is '$(value Categories)'"
    [ -n "$(value Comment)" ] || fail "$name: no Comment"
    exec_program=$(value Exec | awk '{print $1}')
    [ -x "$prefix/bin/$exec_program" ] || fail "$name: Exec names '$exec_program', not installed"
    icon=$(value Icon)
    for size in 16 32 48 256; do
        png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
        if [ ! -f "$png" ]; then
            fail "$name: no ${size}x${size} icon '$icon'"
        elif [ "$(png_size "$png")" != "${size}x${size}" ]; then
            fail "$name: $png is $(png_size "$png")"
        fi
    done
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$name: no scalable icon"
    grep -q ">$name.desktop</launchable>" "$prefix"/share/metainfo/*.xml ||
        fail "$name: no AppStream description launches it"
done

for metainfo in "$prefix"/share/metainfo/*.xml; do
    appstreamcli validate --no-net --strict "$metainfo" ||
        fail "appstreamcli refuses $(basename "$metainfo")"
done
# The tree as a whole: descriptions, desktop entries and icons that belong together.
appstreamcli validate-tree --no-net "$scratch" || fail "appstreamcli validate-tree refuses the tree"

for page in "$prefix"/share/man/man1/*.1.gz; do
    warnings=$(gzip -dc "$page" | groff -man -ww -z -Tutf8 -K utf8 2>&1) ||
        fail "groff fails on $(basename "$page")"
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
for package in velmora-server velmora-client velmora-tools; do
    for file in copyright changelog.gz; do
        [ -s "$prefix/share/doc/$package/$file" ] || fail "not installed: share/doc/$package/$file"
    done
done

if [ "$failures" -ne 0 ]; then
    echo "$failures problem(s) in the installed files" >&2
    exit 1
fi
echo "installed files: all checks passed"
