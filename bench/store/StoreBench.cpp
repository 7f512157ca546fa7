/*
 * Times the store's start-up and a bulk insert against throwaway folders under the system temp
 * directory. Each benchmark takes its own random folder name, lets OpenDataFolder work on it and
 * removes the folder when done, so no benchmark sees another's data. Pauses and set-up before the
 * loops keep preparation out of the figures.
 */
#include "store/DataFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

fs::path FreshFolderName() {
    // Seeded once per process; later calls draw the next number, so names differ between calls as
    // well as between runs.
    static std::mt19937_64 random{std::random_device{}()};
    return fs::temp_directory_path() / ("corvane-bench-" + std::to_string(random()));
}

// First start: both databases with schema and installation data, tips file.
void BM_InitFreshDataFolder(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = FreshFolderName();
        state.ResumeTiming();
        auto result = corvane::store::OpenDataFolder(folder);
        if (result.status != corvane::store::OpenStatus::Created) {
            state.SkipWithError(result.detail.c_str());
        }
        // Timing still runs here, so releasing the store counts; it must go before remove_all
        // deletes the folder under it.
        result.store.reset();
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitFreshDataFolder)->Unit(benchmark::kMillisecond);

// Later starts: open both, run the version steps and the probes.
void BM_OpenExistingDataFolder(benchmark::State& state) {
    const fs::path folder = FreshFolderName();
    // Untimed call that creates the folder; its result dies at the semicolon, so the loop starts
    // with no store held.
    corvane::store::OpenDataFolder(folder);
    for (auto _ : state) {
        auto result = corvane::store::OpenDataFolder(folder);
        benchmark::DoNotOptimize(result.store.get());
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_OpenExistingDataFolder)->Unit(benchmark::kMillisecond);

// A batch of result rows in one transaction, as a search saves them.
void BM_InsertCompanyBatch(benchmark::State& state) {
    const fs::path folder = FreshFolderName();
    auto opened = corvane::store::OpenDataFolder(folder);
    auto& cominfo = opened.store->Cominfo();
    for (auto _ : state) {
        corvane::store::Transaction transaction(cominfo);
        for (int i = 0; i < state.range(0); ++i) {
            cominfo.Exec("INSERT INTO cominfo (name, tel, address, engineid) VALUES (?, ?, ?, ?)",
                         {std::string("\xbc\xd7\xb9\xab\xcb\xbe"), std::string("0571-88886666"),
                          std::string("\xba\xbc\xd6\xdd"), std::int64_t{1}});
        }
        transaction.Commit();
    }
    // Reports rows, not batches: 10 iterations of 200 count as 2000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    opened.store.reset();
    fs::remove_all(folder);
}
BENCHMARK(BM_InsertCompanyBatch)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
