#include "collect/ResultSaver.h"

#include "base/DebugLog.h"
#include "store/Database.h"
#include "templates/GbkCodec.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <string>

namespace corvane::collect {
namespace {

constexpr std::size_t kNameBytes = 150;

std::string LoadDateNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool ProgressDiffers(const store::Row& stored, const TEngine& engine) {
    return stored.Int("zt") != engine.state || stored.Int("resultcount") != engine.resultCount ||
           stored.Int("wcpage") != engine.pagesDone ||
           stored.Int("PageIndex") != engine.urlTemplateIndex;
}

store::SqlParams RowParams(const ResultRow& row, const std::string& loadDate) {
    store::SqlParams params = {GbkTruncate(row.name, kNameBytes),
                               row.contact,
                               row.tel,
                               row.fax,
                               row.address,
                               row.email,
                               row.homePage,
                               row.intro,
                               row.source,
                               std::int64_t{row.engineId},
                               row.postcode,
                               row.mobile,
                               row.position,
                               row.scope,
                               loadDate};
    for (const std::string& extra : row.extras) {
        params.emplace_back(extra);
    }
    return params;
}

} // namespace

std::size_t SaveEngineProgress(store::Database& mainDb, const std::vector<EngineItem>& engines,
                               bool keywordRun) {
    std::size_t written = 0;
    store::Transaction transaction(mainDb);
    for (const EngineItem& item : engines) {
        const TEngine& engine = item.engine;
        if (!item.ticked) {
            continue;
        }
        const auto stored =
            mainDb.QueryOne("SELECT zt, resultcount, wcpage, PageIndex FROM engine WHERE id = ?",
                            {std::int64_t{engine.id}});
        if (!stored || !ProgressDiffers(*stored, engine)) {
            continue;
        }
        mainDb.Exec("UPDATE engine SET zt = ?, resultcount = ?, wcpage = ?, PageIndex = ? "
                    "WHERE id = ?",
                    {std::int64_t{engine.state}, std::int64_t{engine.resultCount},
                     std::int64_t{engine.pagesDone}, std::int64_t{engine.urlTemplateIndex},
                     std::int64_t{engine.id}});
        if (keywordRun && engine.pageCount > 1) {
            mainDb.Exec("UPDATE engine SET pagecount = ? WHERE id = ?",
                        {std::int64_t{engine.pageCount}, std::int64_t{engine.id}});
        }
        ++written;
    }
    transaction.Commit();
    return written;
}

std::size_t InsertResultRows(store::Database& cominfoDb, const std::vector<ResultRow>& rows) {
    static constexpr std::string_view kInsert =
        "INSERT INTO cominfo(name, lxr, tel, fax, address, email, url, jj, notefrom, engineid, "
        "postcode, mobile, zw, jyfw, loaddate, cs1, cs2, cs3, cs4, cs5, cs6, cs7, cs8) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const std::string loadDate = LoadDateNow();
    std::size_t rejected = 0;
    store::Transaction transaction(cominfoDb);
    for (const ResultRow& row : rows) {
        try {
            cominfoDb.Exec(kInsert, RowParams(row, loadDate));
        } catch (const store::DbError& error) {
            ++rejected;
            DebugLog("result row not stored (" + row.source + "): " + error.what());
        }
    }
    transaction.Commit();
    return rejected;
}

} // namespace corvane::collect
