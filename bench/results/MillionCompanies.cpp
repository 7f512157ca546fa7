/*
 * Makes the large data set once and hands out its folder, or copies of it, to benchmarks.
 * MillionCompanyFolder generates the data only if a marker file is missing; Generate fills the
 * engine table and then the company table through a store from Open. The data set and its copies
 * lie side by side under BenchRoot.
 */
#include "MillionCompanies.h"

#include "store/DataFolder.h"
#include "templates/GbkCodec.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace corvane::bench {
namespace {

namespace fs = std::filesystem;

// A variable that is set but empty yields an empty path, which puts the folders under the current
// directory.
fs::path BenchRoot() {
    const char* chosen = std::getenv("CORVANE_BENCH_DIR");
    return chosen != nullptr ? fs::path(chosen) : fs::temp_directory_path();
}

void Generate(const fs::path& folder) {
    std::cerr << "generating " << kCompanies << " companies in " << folder << " ..." << std::endl;
    // Clears what an interrupted generation left, so the inserts start from nothing.
    fs::remove_all(folder);
    const auto store = Open(folder);
    store::Database& main = store->Main();
    for (int engine = 1; engine <= kEngines; ++engine) {
        // Gives dq the values 1 to 10, ten engines each: engine 9 gets 10, engine 10 gets 1.
        main.Exec("INSERT INTO engine (id, name, dq) VALUES (?, ?, ?)",
                  {std::int64_t{engine}, "engine " + std::to_string(engine),
                   std::int64_t{engine % 10 + 1}});
    }
    store::Database& cominfo = store->Cominfo();
    const std::string company = Utf8ToGbk("深圳市华强电子有限公司");
    const std::string address = Utf8ToGbk("广东省深圳市南山区科技园科苑路8号");
    const std::string scope = Utf8ToGbk("电子元器件、集成电路、电脑配件的销售及技术服务");
    const std::string intro = Utf8ToGbk(
        "本公司成立于二零零三年，是一家集研发、生产、销售于一体的高新技术企业，产品远销海内外。");
    store::Transaction transaction(cominfo);
    for (int i = 1; i <= kCompanies; ++i) {
        // 700,000 distinct names; every tenth repeat is written in capitals.
        const int nameNumber = i % 700000;
        // Row 700,001 repeats the name of row 1 exactly, while row 700,010 repeats row 10 with
        // "CO" for "co".
        const std::string suffix = i > 700000 && i % 10 == 0 ? "CO" : "co";
        // The month is i % 12 + 1, so a remainder of 8 still needs the zero ("09") and 9 does not
        // ("10").
        const std::string day =
            "2024-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-15 10:00";
        // With kEngines at 100, engineid and favid both follow i modulo 100, so the 10,000 rows in
        // folder 1 are exactly those of engine 1.
        cominfo.Exec("INSERT INTO cominfo (name, lxr, tel, fax, address, postcode, email, url, jj, "
                     "notefrom, engineid, mobile, zw, jyfw, loaddate, favid) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {company + std::to_string(nameNumber) + suffix, Utf8ToGbk("张先生"),
                      "0755-" + std::to_string(80000000 + i),
                      "0755-" + std::to_string(90000000 + i), address, std::string("518057"),
                      "sales" + std::to_string(i) + "@example.com",
                      "http://www.example" + std::to_string(i) + ".com", intro,
                      "http://directory.example/company/" + std::to_string(i) + ".html",
                      std::int64_t{i % kEngines + 1}, "138" + std::to_string(10000000 + i),
                      Utf8ToGbk("经理"), scope, day, std::int64_t{i % 100 == 0 ? 1 : 0}});
    }
    transaction.Commit();
    std::cerr << "generated" << std::endl;
}

} // namespace

std::unique_ptr<store::DataStore> Open(const fs::path& folder) {
    store::OpenResult opened = store::OpenDataFolder(folder);
    if (!opened.store) {
        throw std::runtime_error("cannot open " + folder.string() + ": " + opened.detail);
    }
    // A member of a local is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(opened.store);
}

fs::path MillionCompanyFolder() {
    // An existing folder is reused unchecked, so a change to the generated data needs a new name
    // here.
    const fs::path folder = BenchRoot() / "corvane-bench-million-v1";
    const fs::path done = folder / "generated";
    if (!fs::exists(done)) {
        Generate(folder);
        // Written last, after Generate has closed its store: a run that breaks off leaves no
        // marker and the next call starts over.
        std::ofstream(done) << "ok\n";
    }
    return folder;
}

fs::path CopyOf(const fs::path& folder, const std::string& name) {
    const fs::path copy = BenchRoot() / ("corvane-bench-" + name);
    // Replaces an earlier copy of the same name, so copies in use together need different names.
    fs::remove_all(copy);
    fs::create_directories(copy);
    // Copies the files as they are on disk, so nothing may be writing to the source meanwhile.
    for (const char* file : {"main.jdb", "cominfo.jdb"}) {
        fs::copy_file(folder / file, copy / file);
    }
    return copy;
}

} // namespace corvane::bench
