#!/usr/bin/env bash
# The layer check in a build without the GUI (the fuzz build): only the libraries of this
# build's map below the windows, as such a build writes it. The windows' files of src/import
# then belong to no library of the build and are not held against the data layers.
# Usage: layers_without_gui_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
grep -P '^velmora_(posix|platform_sqlcipher|support|platform_mail|platform_uno|data|exchange|exchange_reader)\t' \
    "$1/layer-map.txt" >"$scratch/layer-map.txt"
python3 "$2/scripts/check-layers.py" "$scratch" "$2"
