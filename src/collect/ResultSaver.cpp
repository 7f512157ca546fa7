/*
 * Stores what a run produces: engine progress in the main database and result rows in cominfo.
 * Each of the two functions works inside one transaction and commits at its end, so an exception
 * that leaves the function skips the Commit. SaveEngineProgress reads before it writes and updates
 * only ticked engines whose stored values differ. InsertResultRows lets the unique index find
 * repeats and counts each row as inserted, duplicate or rejected, with tallies per engine.
 */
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

// A limit in bytes, not characters: a Chinese character takes two in GBK, so 75 of them fill it.
constexpr std::size_t kNameBytes = 150;

std::string LoadDateNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// pagecount is not compared here, so a new page count alone does not cause a write.
bool ProgressDiffers(const store::Row& stored, const TEngine& engine) {
    return stored.Int("zt") != engine.state || stored.Int("resultcount") != engine.resultCount ||
           stored.Int("wcpage") != engine.pagesDone ||
           stored.Int("PageIndex") != engine.urlTemplateIndex;
}

// Values are bound by position and must keep the order of the column list in kInsert: 15 here,
// then the 8 extras for cs1 to cs8.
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
        // An engine without a row in the table is skipped, not added.
        if (!stored || !ProgressDiffers(*stored, engine)) {
            continue;
        }
        mainDb.Exec("UPDATE engine SET zt = ?, resultcount = ?, wcpage = ?, PageIndex = ? "
                    "WHERE id = ?",
                    {std::int64_t{engine.state}, std::int64_t{engine.resultCount},
                     std::int64_t{engine.pagesDone}, std::int64_t{engine.urlTemplateIndex},
                     std::int64_t{engine.id}});
        // A page count of 0 or 1 is not written, so the stored pagecount keeps its value.
        if (keywordRun && engine.pageCount > 1) {
            mainDb.Exec("UPDATE engine SET pagecount = ? WHERE id = ?",
                        {std::int64_t{engine.pageCount}, std::int64_t{engine.id}});
        }
        ++written;
    }
    transaction.Commit();
    return written;
}

InsertOutcome InsertResultRows(store::Database& cominfoDb, const std::vector<ResultRow>& rows) {
    // The unique index on (engineid, notefrom, name) makes a repeat a no-op.
    static constexpr std::string_view kInsert =
        "INSERT INTO cominfo(name, lxr, tel, fax, address, email, url, jj, notefrom, engineid, "
        "postcode, mobile, zw, jyfw, loaddate, cs1, cs2, cs3, cs4, cs5, cs6, cs7, cs8) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT DO NOTHING";
    // Taken once, so all rows of the batch carry the same load date.
    const std::string loadDate = LoadDateNow();
    InsertOutcome outcome;
    store::Transaction transaction(cominfoDb);
    for (const ResultRow& row : rows) {
        try {
            cominfoDb.Exec(kInsert, RowParams(row, loadDate));
            // A conflict raises no error under DO NOTHING, so only the number of changed rows
            // tells a new row from a repeat.
            if (cominfoDb.ChangedRows() > 0) {
                ++outcome.inserted;
                ++outcome.insertedByEngine[row.engineId];
                continue;
            }
            ++outcome.duplicates;
            // Any other error (locked, read-only, disk full) fails the whole
            // batch, which then waits for the next save.
        } catch (const store::DbRowError& error) {
            ++outcome.rejected;
            DebugLog("result row not stored (" + row.source + "): " + error.what());
        }
        // Inserted rows have left through continue, so duplicates and rejected rows both end here.
        // Five rows of engine 7 with one repeat and one rejected give insertedByEngine[7] = 3 and
        // notInsertedByEngine[7] = 2.
        ++outcome.notInsertedByEngine[row.engineId];
    }
    transaction.Commit();
    return outcome;
}

} // namespace corvane::collect
