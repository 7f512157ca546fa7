#!/usr/bin/env bash
# Builds the libFuzzer targets (Clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them on their seed corpora.
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS]
#
# TARGET is a name from tests/fuzz/CMakeLists.txt (default: all); each target
# runs SECONDS (default 60). Environment:
#   CORVANE_FUZZ_BUILD  build folder (default build-fuzz; made when missing)
#   CORVANE_FUZZ_JOBS   targets run at once for "all" (default: the core count)
# New inputs go to BUILD/fuzz-corpus/TARGET, findings (crash-*, leak-*,
# timeout-*) to BUILD/fuzz-findings/TARGET, the output to BUILD/fuzz-logs.
# Exit status 1 when a target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:-all}
seconds=${2:-60}
build=${CORVANE_FUZZ_BUILD:-build-fuzz}
jobs=${CORVANE_FUZZ_JOBS:-$(nproc)}

if [ ! -f "$build/build.ninja" ]; then
    CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCORVANE_FUZZ=ON -DCORVANE_BUILD_BENCH=OFF -DCORVANE_BUILD_GUI=OFF >/dev/null
fi
if [ "$target" = all ]; then
    cmake --build "$build" -j"$(nproc)" --target fuzzers
    mapfile -t targets <"$build/fuzz-targets.txt"
else
    cmake --build "$build" -j"$(nproc)" --target "fuzz_$target"
    targets=("$target")
fi

# Targets that write files (the data-folder opener) run much faster in memory.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi

# One target: its output goes to a log, a summary line to the terminal.
run_target() {
    local name=$1
    local corpus="$build/fuzz-corpus/$name" findings="$build/fuzz-findings/$name"
    local log="$build/fuzz-logs/$name.log" dict="tests/fuzz/dict/$name.dict"
    mkdir -p "$corpus" "$findings" "$build/fuzz-logs"
    local options=(-max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048
        -print_final_stats=1 -artifact_prefix="$findings/")
    [ -f "$dict" ] && options+=(-dict="$dict")
    local status=0
    "$build/bin/fuzz_$name" "${options[@]}" "$corpus" "tests/fuzz/corpus/$name" \
        >"$log" 2>&1 || status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [ "$status" -eq 0 ]; then
        echo "fuzz_$name: ${runs:-0} executions in $seconds s, nothing found"
    else
        echo "fuzz_$name: FOUND SOMETHING after ${runs:-?} executions (input in $findings/)"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -n 5 || tail -n 20 "$log"
    fi
    return "$status"
}

failed=0
pids=()
for name in "${targets[@]}"; do
    run_target "$name" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
        wait "${pids[0]}" || failed=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
exit $failed
