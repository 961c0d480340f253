#!/usr/bin/env bash
# Builds the Debian packages from the build with CPack, checks their control data, runs
# lintian on them, unpacks them into a scratch root (dpkg -x) and starts the unpacked programs
# there as an installed program is started: velmora-server under the offscreen platform must
# put its database, key and settings in the data folder of a scratch HOME and nothing beside
# itself, and velmora-db must follow the same rule.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill -9 "$server_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$scratch/dist" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log" >&2; exit 1; }

for package in velmora-server velmora-client velmora-tools; do
    deb=$(ls "$scratch"/dist/${package}_*.deb 2>/dev/null | head -n 1)
    if [ -z "$deb" ]; then
        fail "no package $package"
        continue
    fi
    depends=$(dpkg-deb -f "$deb" Depends)
    case $package in
    velmora-tools)
        [[ $depends == *"libsqlcipher1 (>= 4.6)"* ]] ||
            fail "$package does not depend on SQLCipher 4: $depends"
        ;;
    *)
        for needed in "libsqlcipher1 (>= 4.6)" xdg-utils libqt6widgets6 libqt6multimedia6; do
            [[ $depends == *"$needed"* ]] || fail "$package does not depend on $needed: $depends"
        done
        recommends=$(dpkg-deb -f "$deb" Recommends)
        [[ $recommends == *cups-client* ]] || fail "$package does not recommend cups-client"
        [[ $depends != *libreoffice* && $depends != *cups* ]] ||
            fail "$package requires what it only recommends: $depends"
        ;;
    esac
    dpkg -x "$deb" "$scratch/root"
done
# Debian's own package checker: no error and no warning (informational tags are allowed).
if ! lintian --fail-on error,warning "$scratch"/dist/*.deb \
    >"$scratch/lintian.log" 2>&1; then
    fail "lintian reports errors or warnings:"
    cat "$scratch/lintian.log" >&2
fi

[ "$(dpkg-deb -f "$scratch"/dist/velmora-server_*.deb Recommends)" = "libreoffice-calc, cups-client, velmora-tools" ] ||
    fail "velmora-server does not recommend LibreOffice Calc"

# The two program packages and the tools share no file, so all three install side by side.
dups=$(for deb in "$scratch"/dist/*.deb; do dpkg-deb -c "$deb"; done |
    awk '$1 !~ /^d/ {print $6}' | sort | uniq -d)
[ -z "$dups" ] || fail "files in more than one package: $dups"

root=$scratch/root
for file in usr/bin/velmora-server usr/bin/velmora-client usr/bin/velmora-db \
    usr/share/applications/velmora-server.desktop usr/share/velmora/pdf; do
    [ -e "$root/$file" ] || fail "not unpacked: $file"
done

# The unpacked server, started as a user with a scratch HOME: it makes the user's database on
# its first start (and then waits at its message, so it is ended once the files are there).
home=$scratch/home
mkdir -p "$home"
data=$home/.local/share/velmora
HOME=$home XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen "$root/usr/bin/velmora-server" \
    >"$scratch/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 1 100); do
    [ -s "$data/velmora-server.dat" ] && [ -s "$data/velmora-server.key" ] && break
    sleep 0.1
done
sleep 0.2
# Without a run path, the installed server takes LibreOffice's UNO runtime from its program
# folder, where the runtime finds its bridge.
office=/usr/lib/libreoffice/program
if [ -r "$office/libuno_sal.so.3" ]; then
    grep -q "$office/libuno_sal.so.3" "/proc/$server_pid/maps" ||
        fail "velmora-server did not load the UNO runtime from $office"
fi
kill -9 "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
server_pid=""
[ -s "$data/velmora-server.dat" ] || { fail "no database in $data"; cat "$scratch/server.log" >&2; }
[ -s "$data/velmora-server.key" ] || fail "no key in $data"
[ "$(stat -c %a "$data")" = 700 ] || fail "$data is not private: $(stat -c %a "$data")"
[ "$(stat -c %a "$data/velmora-server.key")" = 600 ] || fail "the key file is not private"
leftovers=$(ls "$root/usr/bin" | grep -v -x -E 'velmora-(server|client|db|transfer)' || true)
[ -z "$leftovers" ] || fail "files beside the installed program: $leftovers"

# velmora-db, given the installed program, checks the same database in the same place.
out=$(HOME=$home XDG_DATA_HOME= "$root/usr/bin/velmora-db" check "$root/usr/bin/velmora-server" 2>&1) ||
    fail "velmora-db check of the user's database: $out"
[ "$out" = "ok: 0 employees, 0 versions, 0 children" ] || fail "velmora-db check said: $out"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "packages built, unpacked and started: the user's files are in the data folder"
