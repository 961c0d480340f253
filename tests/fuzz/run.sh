#!/usr/bin/env bash
# Runs the fuzz targets, each for a while on all cores, with a corpus that grows across runs.
#   tests/fuzz/run.sh [seconds per target] [target ...]
# The targets come from a clang build folder configured with VELMORA_BUILD_FUZZERS=ON:
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_BUILD_FUZZERS=ON \
#         -DVELMORA_BUILD_GUI=OFF -DVELMORA_BUILD_BENCH=OFF && cmake --build build-fuzz
# The starting inputs are the transfer files of tests/testdata/transfer, as they are and decoded. Crashes
# land in build-fuzz/fuzz-findings/<target>/; the log of each run in build-fuzz/fuzz-logs/.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${FUZZ_BUILD:-build-fuzz}
seconds=${1:-300}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_base64 fuzz_code_page fuzz_ini_text fuzz_settings_write fuzz_transfer_file
             fuzz_transfer_text fuzz_transfer_value fuzz_values)
fi
jobs=${FUZZ_JOBS:-$(nproc)}
data=tests/testdata/transfer
export TMPDIR=${FUZZ_TMPDIR:-/dev/shm}

inputs=$build/fuzz-inputs
mkdir -p "$inputs/raw" "$inputs/decoded"
# Several runs may start at once; one of them writes the starting inputs.
exec 9>"$build/fuzz-inputs.lock"
flock 9
for file in "$data"/*.txt; do
    cp "$file" "$inputs/raw/"
    # The decoder skips line breaks and stops at the first character outside the alphabet.
    tr -d '\r\n ' <"$file" | tr -cd 'A-Za-z0-9+/' | (base64 -d 2>/dev/null || true) \
        >"$inputs/decoded/$(basename "$file" .txt).ini"
done
cp "$data/plain.ini" "$inputs/decoded/"
flock -u 9

for target in "${targets[@]}"; do
    case $target in
    fuzz_transfer_file) start=$inputs/raw maxlen=65536 ;;
    fuzz_transfer_text) start=$inputs/decoded maxlen=65536 ;;
    *) start=$inputs/decoded maxlen=8192 ;;
    esac
    corpus=$build/fuzz-corpus/$target
    findings=$build/fuzz-findings/$target
    logs=$build/fuzz-logs/$target
    mkdir -p "$corpus" "$findings" "$logs"
    echo "== $target: $seconds s on $jobs jobs"
    (cd "$logs" && "$OLDPWD/$build/bin/$target" -jobs="$jobs" -workers="$jobs" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len="$maxlen" \
        -dict="$OLDPWD/tests/fuzz/transfer.dict" -artifact_prefix="$OLDPWD/$findings/" \
        ${FUZZ_FLAGS:-} "$OLDPWD/$corpus" "$OLDPWD/$start" >/dev/null 2>&1) || true
    grep -h -E "^#[0-9]+.*DONE|^Done [0-9]+ runs" "$logs"/fuzz-*.log | tail -n 3 || true
    ls "$findings"
done
