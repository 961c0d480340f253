#!/usr/bin/env bash
# The layer check refuses a source tree whose folders include upwards: a copy of src/ and the
# README in which the text types include the data layer, and one with a folder the README's
# layer list does not draw.
# Usage: layers_folder_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expect_refused() {
    local what=$1 message=$2
    if python3 "$SOURCE/scripts/check-layers.py" "$BUILD" "$scratch" >"$scratch/out"; then
        echo "the layer check passed $what"
        exit 1
    fi
    grep -qF -- "$message" "$scratch/out" || { cat "$scratch/out"; exit 1; }
}

BUILD=$1
SOURCE=$2
cp -r "$SOURCE/src" "$SOURCE/README.md" "$scratch/"
python3 "$SOURCE/scripts/check-layers.py" "$BUILD" "$scratch" >/dev/null

echo '#include "data/DbValue.h"' >>"$scratch/src/support/AnsiCodePage.cpp"
expect_refused "an include of src/data in src/support" \
    "src/support/AnsiCodePage.cpp (src/support) includes src/data/DbValue.h of src/data"

rm -rf "$scratch/src" && cp -r "$SOURCE/src" "$scratch/"
mkdir "$scratch/src/undrawn" && touch "$scratch/src/undrawn/Undrawn.h"
expect_refused "a folder missing from the layer list" \
    "src/undrawn/Undrawn.h: its folder is not in the layer list of README.md"
