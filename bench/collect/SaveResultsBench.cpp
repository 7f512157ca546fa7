/*
 * Times the insertion of 10,000 result rows into a newly made data folder on disk. The rows are
 * built once and the same batch is inserted in every iteration. The table is emptied between
 * iterations with the clock stopped, so rows do not pile up and slow later rounds.
 */
#include "collect/ResultSaver.h"
#include "store/DataFolder.h"
#include "templates/GbkCodec.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

// Only makes up a path and creates nothing. The generator is static, so it is seeded once and
// later calls continue its sequence.
fs::path FreshFolderName() {
    static std::mt19937_64 random{std::random_device{}()};
    return fs::temp_directory_path() / ("corvane-bench-" + std::to_string(random()));
}

// Rows shaped like those of a directory site: Chinese name, contact and
// address, the usual numbers, a short introduction.
std::vector<corvane::collect::ResultRow> CompanyRows(int count) {
    const std::string name = corvane::Utf8ToGbk("杭州恒达精密机械有限公司");
    const std::string address = corvane::Utf8ToGbk("浙江省杭州市解放路128号");
    const std::string contact = corvane::Utf8ToGbk("王经理");
    const std::string intro = corvane::Utf8ToGbk(
        "公司是一家专业从事精密机械研发、生产和销售的现代化企业，产品远销欧美。");
    std::vector<corvane::collect::ResultRow> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto& row = rows[static_cast<std::size_t>(i)];
        // Makes the rows distinct in name, numbers, e-mail and source address: row 0 gets 10000
        // and the telephone 0571-81000012.
        const std::string number = std::to_string(10000 + i);
        row.name = name + number;
        row.contact = contact;
        row.tel = "0571-8" + number + "12";
        row.fax = "0571-6" + number + "34";
        row.address = address;
        row.postcode = "310012";
        row.email = "sales" + number + "@hy" + number + ".com.cn";
        row.homePage = "http://www.hy" + number + ".com.cn";
        row.intro = intro;
        row.source = "http://127.0.0.1:8080/company/c" + number + ".html";
        row.engineId = 1;
    }
    return rows;
}

// One save of the result buffer into cominfo.jdb of a real data folder.
void BM_SaveResultRows(benchmark::State& state) {
    const fs::path folder = FreshFolderName();
    auto opened = corvane::store::OpenDataFolder(folder);
    if (!opened.store) {
        state.SkipWithError(opened.detail.c_str());
        return;
    }
    auto& cominfo = opened.store->Cominfo();
    const auto rows = CompanyRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto outcome = corvane::collect::InsertResultRows(cominfo, rows);
        state.PauseTiming();
        // A partial insert would make the time meaningless, so it is reported as an error.
        if (outcome.inserted != rows.size()) {
            state.SkipWithError("rows were not stored");
        }
        cominfo.Exec("DELETE FROM cominfo");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The store is released before its folder is deleted, so no database file is still open.
    opened.store.reset();
    fs::remove_all(folder);
}
// Wall-clock time includes waiting for the disk, which CPU time would leave out.
BENCHMARK(BM_SaveResultRows)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
