#!/usr/bin/env bash
# Whole-run benchmark of the collection run, with Scrapy on the same site, and
# the result-saving benchmark. Builds what it needs in Release first.
# Options after the script name go to run_collect.py (--lists, --companies,
# --delay-ms, --threads, --keep).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${CORVANE_BENCH_BUILD:-$root/build-bench}

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j2 --target corvane-cli bench_collect_site bench_collect

"$root/scripts/install-deps.sh" --bench

status=0
/usr/bin/python3 "$root/bench/collect/run_collect.py" --bin "$build/bin" "$@" || status=$?
echo
"$build/bin/bench_collect" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
exit $status
