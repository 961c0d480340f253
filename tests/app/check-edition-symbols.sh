#!/bin/sh
# Checks that a program holds no function of the given libraries, by their symbols: every
# function a library defines (strong text symbols, which only that library can provide) must
# be missing from PROGRAM. CONTROL, a program known to use the first library, must hold at
# least one of them, so that a check that could never fail is noticed.
# Usage: check-edition-symbols.sh PROGRAM CONTROL LIBRARY...
set -eu
program=$1
control=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

defined() { nm -C --defined-only "$1" 2>/dev/null | awk '$2 == "T" { $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u; }

first=1
for library in "$@"; do
    defined "$library" > "$work/library"
    if [ ! -s "$work/library" ]; then
        echo "no functions found in $library" >&2
        exit 1
    fi
    if [ "$first" = 1 ]; then
        defined "$control" > "$work/control"
        if ! comm -12 "$work/library" "$work/control" | grep -q .; then
            echo "control $control holds no function of $library: the check would prove nothing" >&2
            exit 1
        fi
        first=0
    fi
    defined "$program" > "$work/program"
    comm -12 "$work/library" "$work/program" > "$work/found"
    if [ -s "$work/found" ]; then
        echo "$program holds functions of $library:" >&2
        cat "$work/found" >&2
        exit 1
    fi
    echo "$program: none of the $(wc -l < "$work/library") functions of $(basename "$library")"
done
