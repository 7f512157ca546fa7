#include "expr/ExprParser.h"

#include <benchmark/benchmark.h>

namespace {

// What a URL template computes per list page: an offset from the page number.
void BM_PageOffset(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::EvaluateToText("(37-1)*20+1"));
    }
}
BENCHMARK(BM_PageOffset);

void BM_ConditionalsAndText(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::EvaluateToText(
            "p := 12; if(p > 1, 'list_' || ((p-1)*30) || '.html', 'index.html')"));
    }
}
BENCHMARK(BM_ConditionalsAndText);

} // namespace

BENCHMARK_MAIN();
