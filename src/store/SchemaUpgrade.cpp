#include "store/SchemaUpgrade.h"

#include "base/DebugLog.h"
#include "store/SettingsStore.h"
#include "templates/GbkCodec.h"

#include <charconv>
#include <vector>

namespace corvane::store {
namespace {

constexpr double kVersionWhenUnreadable = 2.6;
constexpr double kLatestVersion = 3.7;
// Moves on by one whenever a probe is added to RunSchemaProbes.
constexpr int kProbeGeneration = 1;
constexpr std::string_view kProbeGenerationKey = "SchemaProbes";

double StoredVersion(Database& cominfo) {
    const std::string text = ReadSetting(cominfo, "SoftVer", "3.4");
    double version = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, version);
    return text.empty() || ec != std::errc() || ptr != end ? kVersionWhenUnreadable : version;
}

int ReadProbeGeneration(Database& cominfo) {
    const std::string text = ReadSetting(cominfo, kProbeGenerationKey, "0");
    int generation = 0;
    std::from_chars(text.data(), text.data() + text.size(), generation);
    return generation;
}

// Runs the statements as one step: either all of them take effect or none,
// so a failed step is tried again on the next start.
bool RunStep(Database& db, const std::vector<std::string>& statements,
             const SqlParams& lastParams = {}) {
    try {
        Transaction transaction(db);
        for (std::size_t i = 0; i < statements.size(); ++i) {
            db.Exec(db.AdaptSchema(statements[i]),
                    i + 1 == statements.size() ? lastParams : SqlParams{});
        }
        transaction.Commit();
        return true;
    } catch (const std::exception& error) {
        DebugLog(std::string("schema upgrade step failed: ") + error.what());
        return false;
    }
}

// Adds the text columns csFIRST..csLAST unless csFIRST is already there.
bool AddExtraColumns(Database& db, std::string_view table, int first, int last) {
    if (db.ColumnExists(table, "cs" + std::to_string(first))) {
        return true;
    }
    std::vector<std::string> statements;
    for (int i = first; i <= last; ++i) {
        statements.push_back("ALTER TABLE " + std::string(table) + " ADD COLUMN cs" +
                             std::to_string(i) + " TEXT");
    }
    return RunStep(db, statements);
}

// Rows "附加N" of the company fields, ids 13+N, for N in [first, last],
// unless the row of `first` is already there.
bool AddExtraFieldCaptions(Database& main, int first, int last) {
    const std::string caption = Utf8ToGbk("附加");
    try {
        if (main.QueryOne("SELECT id FROM fieldcaption WHERE tablename = 'cominfo' AND "
                          "fieldcaption = ?",
                          {caption + std::to_string(first)})) {
            return true;
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("cannot probe the field captions: ") + error.what());
        return false;
    }
    bool ok = true;
    for (int i = first; i <= last; ++i) {
        const std::string column = "cs" + std::to_string(i);
        ok = main.ExecLogged(
                 "INSERT INTO fieldcaption (id, tablename, fieldname, fieldcaption, comname) "
                 "VALUES (?, 'cominfo', ?, ?, ?)",
                 {std::int64_t{13 + i}, column, caption + std::to_string(i), column}) &&
             ok;
    }
    return ok;
}

// The unique index that keeps a resumed run from storing a company twice.
// Repeats stored before it existed are removed first, keeping the oldest row
// of each and the favourite folder any of them was filed in.
bool AddSourceIndex(Database& cominfo) {
    if (cominfo.IndexExists("cominfo_source")) {
        return true;
    }
    static constexpr std::string_view kSameSource =
        "d.engineid = cominfo.engineid AND d.notefrom = cominfo.notefrom AND d.name = cominfo.name";
    // The plain index first keeps the look-ups of the repeats from scanning the table.
    return RunStep(cominfo,
                   {"CREATE INDEX cominfo_source_scan ON cominfo (engineid, notefrom, name)",
                    "UPDATE cominfo SET favid = (SELECT MAX(d.favid) FROM cominfo d WHERE " +
                        std::string(kSameSource) +
                        ") WHERE favid = 0 AND EXISTS (SELECT 1 FROM cominfo d WHERE " +
                        std::string(kSameSource) + " AND d.id > cominfo.id)",
                    "DELETE FROM cominfo WHERE EXISTS (SELECT 1 FROM cominfo d WHERE " +
                        std::string(kSameSource) + " AND d.id < cominfo.id)",
                    "DROP INDEX cominfo_source_scan",
                    "CREATE UNIQUE INDEX cominfo_source ON cominfo (engineid, notefrom, name)"});
}

} // namespace

void UpgradeSchema(Database& main, Database& cominfo) {
    // One version read serves all three steps.
    const double version = StoredVersion(cominfo);
    // After a failed step the later ones still run, but the stored version
    // stays where it was, so the next start tries the failed step again.
    bool allDone = true;
    const auto record = [&](bool ok, std::string_view newVersion) {
        allDone = allDone && ok;
        if (allDone) {
            WriteSetting(cominfo, "SoftVer", newVersion);
        }
    };
    if (version < 3.5 && !main.ColumnExists("engine", "updateDate")) {
        record(RunStep(main,
                       {"ALTER TABLE engine ADD COLUMN updateDate TEXT",
                        "ALTER TABLE engine ADD COLUMN engineid TEXT",
                        "UPDATE engine SET updateDate = ?, engineid = CAST(id AS TEXT)"},
                       {std::string("2008-06-13")}),
               "3.5");
    }
    if (version < 3.6) {
        bool ok = true;
        if (!cominfo.TableExists("MsgMod")) {
            ok =
                RunStep(cominfo, {"CREATE TABLE MsgMod (modCode INTEGER PRIMARY KEY AUTOINCREMENT, "
                                  "tag INTEGER, modName TEXT, modText TEXT, modEdtName TEXT, "
                                  "remarks TEXT)"});
        }
        if (!cominfo.TableExists("LinkLog")) {
            ok = RunStep(cominfo, {"CREATE TABLE LinkLog (code INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "LDate TEXT, LType TEXT, LCusName TEXT, LSJ TEXT, LDH TEXT, "
                                   "LQQ TEXT, LEMail TEXT, LWW TEXT, LMSN TEXT, LConect TEXT)"}) &&
                 ok;
        }
        record(ok, "3.6");
    }
    if (version < 3.7 && !main.ColumnExists("engine", "PageNorefererbz")) {
        record(RunStep(main, {"ALTER TABLE engine ADD COLUMN PageNorefererbz INTEGER DEFAULT 0"}),
               "3.7");
    }
}

void RunSchemaProbes(Database& main, Database& cominfo) {
    bool ok = true;
    if (!main.ColumnExists("dqb", "sortid")) {
        ok = RunStep(main, {"ALTER TABLE dqb ADD COLUMN sortid INTEGER"}) && ok;
    }
    if (!main.ColumnExists("hyb", "sortid")) {
        ok = RunStep(main, {"ALTER TABLE hyb ADD COLUMN sortid INTEGER"}) && ok;
    }
    ok = AddExtraColumns(main, "engine", 1, 6) && ok;
    ok = AddExtraColumns(main, "engine", 7, 8) && ok;
    ok = AddExtraColumns(cominfo, "cominfo", 1, 6) && ok;
    ok = AddExtraColumns(cominfo, "cominfo", 7, 8) && ok;
    ok = AddSourceIndex(cominfo) && ok;
    if (!main.TableExists("engineclaim")) {
        ok = RunStep(main, {"CREATE TABLE engineclaim (engineid INTEGER NOT NULL PRIMARY KEY, "
                            "worker TEXT, heartbeat INTEGER DEFAULT 0)"}) &&
             ok;
    }
    ok = AddExtraFieldCaptions(main, 1, 6) && ok;
    ok = AddExtraFieldCaptions(main, 7, 8) && ok;
    if (ok && ReadProbeGeneration(cominfo) < kProbeGeneration) {
        WriteSetting(cominfo, kProbeGenerationKey, std::to_string(kProbeGeneration));
    }
}

bool SchemaIsCurrent(Database& cominfo) {
    return StoredVersion(cominfo) >= kLatestVersion &&
           ReadProbeGeneration(cominfo) >= kProbeGeneration;
}

} // namespace corvane::store
