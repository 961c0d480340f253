#!/usr/bin/env bash
# Builds Velmora and starts Velmora Server. Its database, key file and settings file live
# beside the program in build/bin/, named after it; the database and its key are created on
# the first run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
program="$PWD/build/bin/velmora-server"
if [ ! -e "$program.dat" ]; then
    ./build/bin/velmora-db create "$program"
fi
exec "$program"
