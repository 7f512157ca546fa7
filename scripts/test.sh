#!/usr/bin/env bash
# What CI runs (.ci/run): installs what is missing, checks the sources, then
# builds and tests in several configurations, each with warnings as errors.
# Every step is one function below, run in the order listed at the end; a new
# step is a new function and one line there.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

step() {
    printf '\n=== %s (%s)\n' "$1" "$(date +%T)"
}

setup() {
    step "packages and source checks"
    scripts/install-deps.sh
    scripts/check-sources.sh
}

# GCC, RelWithDebInfo: the programs, the benchmarks and every test. Without
# the debug information, which nobody reads here and which costs a fifth of
# the compile time.
gcc_build() {
    step "GCC build and every test"
    scripts/build.sh -DCORVANE_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
    ctest --test-dir build --output-on-failure -j"$jobs"
}

# Clang with AddressSanitizer and UndefinedBehaviorSanitizer: the core tests,
# every fuzz target on its corpus, then each fuzz target for 20 seconds.
# Line tables are all the debug information the sanitizers' reports need.
sanitizer_build() {
    step "Clang sanitizer build: core tests and fuzz targets"
    CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_FUZZ=ON \
        -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
        -DCORVANE_WERROR=ON -DCORVANE_BUILD_BENCH=OFF -DCORVANE_BUILD_GUI=OFF >/dev/null
    cmake --build build-asan -j"$jobs"
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan -L 'core|fuzz' --output-on-failure -j"$jobs"
    step "fuzzing, 20 s per target"
    CORVANE_FUZZ_BUILD=build-asan scripts/fuzz.sh all 20
}

# Clang with ThreadSanitizer: the collection tests only (whole runs, stop and
# resume, auto-save, the main-thread loop), with nothing suppressed.
tsan_build() {
    step "ThreadSanitizer build: collection tests"
    CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
        -DCORVANE_TSAN=ON -DCORVANE_WERROR=ON -DCORVANE_BUILD_BENCH=OFF -DCORVANE_BUILD_GUI=OFF >/dev/null
    cmake --build build-tsan -j"$jobs" --target test_collect corvane-cli
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
        ctest --test-dir build-tsan --output-on-failure -j"$jobs"
}

start=$(date +%s)
setup
gcc_build
sanitizer_build
tsan_build
step "all passed in $(($(date +%s) - start)) s"
