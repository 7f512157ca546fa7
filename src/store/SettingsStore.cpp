/*
 * Reads and writes single rows of the settings table, matching names without regard to case.
 * Values are trimmed on the way out, not on the way in, so the table keeps exactly what was
 * written. ReadSetting and WriteSetting log a database error and report it through their result,
 * while StoredSettings lets it reach the caller.
 */
#include "store/SettingsStore.h"

#include "base/DebugLog.h"

namespace corvane::store {
namespace {

// Settings typed by hand often carry stray line breaks or tabs: every control
// character and space counts as a blank.
std::string TrimBlanks(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    // The cast matters for GBK text: its bytes from 0x80 up would be negative as signed char and
    // count as blanks.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ') {
        ++first;
    }
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

} // namespace

std::string ReadSetting(Database& cominfo, std::string_view key, std::string_view defaultValue) {
    try {
        const auto row = cominfo.QueryOne("SELECT ZFCS FROM XTCS WHERE lower(CSMC) = lower(?)",
                                          {std::string(key)});
        // A row holding nothing but blanks gives an empty text, not the default.
        return row ? TrimBlanks(row->Text("ZFCS")) : std::string(defaultValue);
    } catch (const std::exception& error) {
        DebugLog("cannot read setting " + std::string(key) + ": " + error.what());
        return {};
    }
}

std::vector<std::pair<std::string, std::string>> StoredSettings(Database& cominfo) {
    std::vector<std::pair<std::string, std::string>> settings;
    for (const Row& row : cominfo.Query("SELECT CSMC, ZFCS FROM XTCS ORDER BY CSMC")) {
        settings.emplace_back(row.Text("CSMC"), TrimBlanks(row.Text("ZFCS")));
    }
    return settings;
}

bool WriteSetting(Database& cominfo, std::string_view key, std::string_view value) {
    try {
        cominfo.Exec("UPDATE XTCS SET ZFCS = ? WHERE lower(CSMC) = lower(?)",
                     {std::string(value), std::string(key)});
        // The count belongs to the UPDATE just run, so no other statement may come between. Rows
        // matched count even when the value stays the same, which keeps a repeated write from
        // inserting a second row.
        if (cominfo.ChangedRows() == 0) {
            cominfo.Exec("INSERT INTO XTCS (CSMC, ZFCS) VALUES (?, ?)",
                         {std::string(key), std::string(value)});
        }
        return true;
    } catch (const std::exception& error) {
        DebugLog("cannot write setting " + std::string(key) + ": " + error.what());
        return false;
    }
}

} // namespace corvane::store
