/*
 * Times paging, duplicate filtering and export on the million-company data set. The paging
 * benchmarks read one shared store; RegisterPages combines two timing functions with four result
 * sources at run time. The filter and the export each work on a copy of their own, which they
 * delete afterwards, so they leave the shared data as it was.
 */
#include "MillionCompanies.h"
#include "results/ResultPager.h"
#include "store/Database.h"
#include "templates/GbkCodec.h"
#include "tools/DuplicateFilter.h"
#include "tools/Export.h"
#include "tools/ExportFields.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace corvane::bench {
namespace {

namespace fs = std::filesystem;
using results::ResultPager;
using results::ResultSource;

// At this size all companies fill 5,000 pages, and engine 7 or folder 1, with 10,000 rows each,
// fills 50.
constexpr int kPageSize = 200;

// Opened by the first call, which also generates the data set if there is none yet, and kept until
// the program ends.
store::DataStore& Shared() {
    static const auto store = Open(MillionCompanyFolder());
    return *store;
}

ResultSource AllCompanies() {
    return ResultSource::Query({});
}

ResultSource NameQuery() {
    results::SqlCondition condition;
    // Converted to GBK because the names are stored that way. It matches the name numbers 1234,
    // 12340 to 12349 and 123400 to 123499, each used by two rows: 222 rows, or two pages. The
    // leading % keeps an ordinary index on name from narrowing the search.
    condition.And("name LIKE ?", {"%" + Utf8ToGbk("公司1234") + "%"});
    return ResultSource::Query(condition);
}

// A page of a result shown afresh: the count, then the page.
void FreshPage(benchmark::State& state, const std::function<ResultSource()>& source,
               const std::function<int(int)>& pageOf) {
    for (auto _ : state) {
        ResultPager pager(Shared().Cominfo(), source(), kPageSize);
        // pageOf receives the page count, so one function serves the first, middle and last page.
        const results::ResultPage page = pager.Page(pageOf(pager.PageCount()));
        benchmark::DoNotOptimize(page.rows.data());
        state.counters["rows"] = static_cast<double>(page.rows.size());
        state.counters["pages"] = pager.PageCount();
    }
}

// The page after one already shown ("后一页"), deep in the result.
void NextPage(benchmark::State& state, const std::function<ResultSource()>& source) {
    ResultPager pager(Shared().Cominfo(), source(), kPageSize);
    // A page after the first, so there is one before it to come from.
    const int page = std::max(pager.PageCount() / 2, 2);
    // Shown before the loop and so not timed. For all companies this is page 2,499 and the loop
    // asks for 2,500; for the two-page name query they are 1 and 2.
    pager.Page(page - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pager.Page(page).rows.data());
    }
}

// Registers 16 benchmarks, four for each source, with names such as BM_LastPage/engine. It must
// run before RunSpecifiedBenchmarks.
void RegisterPages() {
    const std::vector<std::pair<std::string, std::function<ResultSource()>>> sources = {
        {"all", AllCompanies},
        {"engine",
         [] {
             return ResultSource::Engine(7);
         }},
        {"folder",
         [] {
             return ResultSource::Folder(1);
         }},
        {"query", NameQuery},
    };
    for (const auto& [name, source] : sources) {
        benchmark::RegisterBenchmark(("BM_FirstPage/" + name).c_str(), FreshPage, source, [](int) {
            return 1;
        })->Unit(benchmark::kMillisecond);
        // Pages count from 1, so an empty result still asks for page 1.
        benchmark::RegisterBenchmark(("BM_LastPage/" + name).c_str(), FreshPage, source,
                                     [](int count) { return std::max(count, 1); })
            ->Unit(benchmark::kMillisecond);
        // Halving a single page gives 0, which the lower bound raises to 1.
        benchmark::RegisterBenchmark(("BM_MiddlePage/" + name).c_str(), FreshPage, source,
                                     [](int count) { return std::max(count / 2, 1); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_NextPage/" + name).c_str(), NextPage, source)
            ->Unit(benchmark::kMillisecond);
    }
}

// The duplicate filter on name over all data, on a fresh copy each time.
void BM_DuplicateFilterOnName(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // The filter deletes rows, so a second run on the same copy would find its duplicates
        // gone. Copying and opening stay outside the timing.
        const fs::path copy = CopyOf(MillionCompanyFolder(), "dedupe");
        auto store = Open(copy);
        state.ResumeTiming();
        const auto outcome = tools::RunDuplicateFilter(store->Main(), store->Cominfo(), "name",
                                                       results::RecordScope::All(), {});
        state.PauseTiming();
        state.counters["deleted"] = static_cast<double>(outcome.deleted);
        store.reset();
        fs::remove_all(copy);
        state.ResumeTiming();
    }
}
// One iteration, as each needs a full copy of the data; otherwise the library would choose the
// number itself.
BENCHMARK(BM_DuplicateFilterOnName)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// An export of the records with ids up to `records`, every field, with a
// progress callback as the dialog and the command line give.
void Export(benchmark::State& state, const std::string& extension, std::int64_t records) {
    // The exported file is written into this copy too, so deleting the folder at the end removes
    // both.
    const fs::path copy = CopyOf(MillionCompanyFolder(), "export");
    auto store = Open(copy);
    std::int64_t steps = 0;
    const results::ProgressFn progress = [&](std::string_view, std::int64_t, std::int64_t) {
        ++steps;
        return true;
    };
    for (auto _ : state) {
        results::SqlCondition condition;
        condition.And("id <= ?", {records});
        const tools::ExportRequest request{copy / ("out" + extension),
                                           tools::ExportColumns(tools::kAllFields), condition};
        // Planning is timed together with the export, and the plan supplies the file name read
        // below.
        const tools::ExportPlan plan = tools::PlanExport(store->Cominfo(), request);
        state.counters["records"] =
            static_cast<double>(tools::RunExport(store->Cominfo(), request, plan, progress));
        state.counters["bytes"] = static_cast<double>(fs::file_size(plan.files.front()));
    }
    // Uses the count, so the compiler cannot discard the callback's work.
    benchmark::DoNotOptimize(steps);
    store.reset();
    fs::remove_all(copy);
}
BENCHMARK_CAPTURE(Export, xls_60000, std::string(".xls"), 60000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Export, csv_1000000, std::string(".csv"), 1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
} // namespace corvane::bench

int main(int argc, char** argv) {
    // Replaces BENCHMARK_MAIN because the paging benchmarks are registered in code. Initialize
    // takes the library's own flags, such as the filter, which then applies to them as well.
    benchmark::Initialize(&argc, argv);
    corvane::bench::RegisterPages();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
