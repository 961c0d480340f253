#!/usr/bin/env bash
# Builds and runs every test. Widgets run on Qt's offscreen platform; databases, settings and
# transfer files live in private temporary folders. The last line is CTest's summary.
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh || exit 1
export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
grep -E '^[0-9]+% tests passed' "$log" | tail -n 1
rm -f "$log"
exit "$status"
