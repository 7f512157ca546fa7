/*
 * Times the import of an engine list file with 1,000 lines. The file is written once, and each
 * iteration imports it into a new data folder, so no import meets engines left by an earlier one.
 * Opening and deleting those folders happens with the clock stopped.
 */
#include "engines/EngineFiles.h"
#include "engines/TemplateKey.h"
#include "store/DataFolder.h"
#include "templates/GbkCodec.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using corvane::Utf8ToGbk;

fs::path FreshFolderName() {
    static std::mt19937_64 random{std::random_device{}()};
    return fs::temp_directory_path() / ("corvane-bench-" + std::to_string(random()));
}

// An engine of the usual shape: Chinese name, two list URLs, field templates
// with line breaks, spaces and negated character classes.
corvane::engines::EngineFileRecord SampleEngine(int n) {
    // Only the name depends on n; all other fields are the same on every line.
    corvane::engines::EngineFileRecord r;
    r.name = Utf8ToGbk("中国企业黄页 " + std::to_string(n));
    r.listTemplate = "<div class=\"list\">$$<a href=\"(ID)\" target=\"_blank\">";
    r.listUrl = "http://127.0.0.1/list/[page].html^http://127.0.0.1/more/[page].html";
    r.comName = Utf8ToGbk("<title>(.*?) - 公司黄页</title>");
    // The next fields hold CRLF, a bare LF or a space between the cells. Since the file itself
    // ends each engine with CRLF, FormatEngineFileLine is also given line breaks that belong to a
    // field.
    r.comLxr = Utf8ToGbk("联系人：</td>\r\n<td>([^<]+)</td>");
    r.comTel = Utf8ToGbk("电话：</td>\n<td>([^<]+)</td>");
    r.comFax = Utf8ToGbk("传真：</td> <td>([^<]+)</td>");
    r.comAddress = Utf8ToGbk("地址：</td> <td>([^<]+)</td>");
    r.comEmail = "mailto:([^\"]+)\"";
    r.jj = Utf8ToGbk("公司简介</h2>(.*?)</div>");
    r.pageCount = 200;
    r.encoding = 0;
    return r;
}

fs::path WriteEngineFile(const fs::path& folder, int lines) {
    const fs::path file = folder / "engines.cpt";
    // Binary mode keeps "\r\n" exactly as written on every platform. The stream closes when the
    // function returns, so the file is complete before the import reads it.
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < lines; ++i) {
        out << corvane::engines::FormatEngineFileLine(SampleEngine(i)) << "\r\n";
    }
    return file;
}

// Import of a 1,000-line engine file into a region, as "导入引擎列表" does.
void BM_ImportEngineFile(benchmark::State& state) {
    const fs::path source = FreshFolderName();
    fs::create_directories(source);
    const fs::path file = WriteEngineFile(source, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = FreshFolderName();
        auto opened = corvane::store::OpenDataFolder(folder);
        state.ResumeTiming();
        const auto result = corvane::engines::ImportEngines(
            opened.store->Main(), file, corvane::engines::EngineTarget{0, 1, false},
            corvane::kDefaultTemplateKey);
        // Catches an import that looks fast because it skipped lines.
        if (result.ids.size() != static_cast<std::size_t>(state.range(0))) {
            state.SkipWithError("not every line was imported");
        }
        state.PauseTiming();
        // Release the store first, so its files are closed when the folder is deleted.
        opened.store.reset();
        fs::remove_all(folder);
        state.ResumeTiming();
    }
    fs::remove_all(source);
}
BENCHMARK(BM_ImportEngineFile)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
