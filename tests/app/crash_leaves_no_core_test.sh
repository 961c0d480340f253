#!/usr/bin/env bash
# Crashes the real programs with SIGSEGV while core dumps are allowed (ulimit -c unlimited):
# velmora-server and velmora-client with their register open, and velmora-db while it fills
# one. None may leave a core file behind, in which the database key and the employees' data
# would stand.
# Usage: crash_leaves_no_core_test.sh VELMORA_DB SERVER CLIENT
set -uo pipefail
db_tool=$1
scratch=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

ulimit -c unlimited || { echo "core dumps cannot be allowed here" >&2; exit 1; }

# True once process $1 has file $2 open (or, where its descriptors cannot be read, after a
# fixed wait).
wait_until_open() {
    for _ in $(seq 1 100); do
        if ls -l "/proc/$1/fd" 2>/dev/null | grep -qF -- "$2"; then
            return 0
        fi
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null
}

# Crashes process $pid with SIGSEGV and checks it died of it and left no core in $1.
crash_and_check() {
    local name=$1 folder=$2
    kill -SEGV "$pid"
    wait "$pid"
    local status=$?
    pid=""
    [ "$status" -eq $((128 + 11)) ] || fail "$name did not end by SIGSEGV (status $status)"
    local cores
    cores=$(find "$folder" -maxdepth 1 -name 'core*' -type f)
    [ -z "$cores" ] || fail "$name left a core file: $cores"
}

for program in "$2" "$3"; do
    name=$(basename "$program")
    folder=$scratch/$name
    mkdir -p "$folder/home"
    # A copy of its own, so that its register lies beside it in the scratch folder.
    cp "$program" "$folder/$name"
    "$db_tool" create "$folder/$name" >/dev/null || { fail "velmora-db create for $name"; continue; }
    "$db_tool" demo "$folder/$name" 20 >/dev/null || { fail "velmora-db demo for $name"; continue; }
    (cd "$folder" && exec env HOME="$folder/home" XDG_DATA_HOME= QT_QPA_PLATFORM=offscreen \
        "./$name" >"$folder/log" 2>&1) &
    pid=$!
    if ! wait_until_open "$pid" "$name.dat"; then
        fail "$name did not open its register"
        cat "$folder/log" >&2
        pid=""
        continue
    fi
    sleep 0.5 # the employee list is read after the file is opened
    crash_and_check "$name" "$folder"
done

# velmora-db in the middle of filling a register.
folder=$scratch/tool
mkdir -p "$folder"
cp "$2" "$folder/velmora-server"
"$db_tool" create "$folder/velmora-server" >/dev/null || fail "velmora-db create"
(cd "$folder" && exec "$db_tool" demo "$folder/velmora-server" 1000000 >/dev/null 2>&1) &
pid=$!
if wait_until_open "$pid" "velmora-server.dat"; then
    sleep 0.3
    crash_and_check velmora-db "$folder"
else
    fail "velmora-db did not open the register"
    pid=""
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "no core file after crashing velmora-server, velmora-client and velmora-db"
