/*
 * Writes the engine rows that share a name to a JSON file holding the table name, the column names
 * and one array of values per row. One column list drives both the select and the header, so a
 * value belongs to the column at the same position. Text is converted from GBK to UTF-8 before it
 * is escaped. No matching row means no file, and a failed write is thrown to the caller.
 */
#include "engines/EngineSideFile.h"

#include "store/Database.h"
#include "templates/GbkCodec.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace corvane::engines {
namespace {

// Every column of the engine table, in schema order.
constexpr std::array<std::string_view, 47> kEngineColumns = {"id",
                                                             "name",
                                                             "tableurl",
                                                             "tabletemplate",
                                                             "indexurl",
                                                             "note",
                                                             "plid",
                                                             "plurl",
                                                             "plvalue",
                                                             "hy",
                                                             "dq",
                                                             "bz",
                                                             "sort",
                                                             "zdy",
                                                             "comname",
                                                             "comlxr",
                                                             "comzw",
                                                             "comjyfw",
                                                             "comtel",
                                                             "comfax",
                                                             "comaddress",
                                                             "compostcode",
                                                             "comemail",
                                                             "comurl",
                                                             "commobile",
                                                             "jj",
                                                             "cookie",
                                                             "pagecs",
                                                             "pagecount",
                                                             "wcpage",
                                                             "zt",
                                                             "resultcount",
                                                             "wxresult",
                                                             "PageIndex",
                                                             "bm",
                                                             "refererbz",
                                                             "updateDate",
                                                             "engineid",
                                                             "PageNorefererbz",
                                                             "cs1",
                                                             "cs2",
                                                             "cs3",
                                                             "cs4",
                                                             "cs5",
                                                             "cs6",
                                                             "cs7",
                                                             "cs8"};

// Quotes and escapes UTF-8 text for JSON. Multi-byte characters pass through unchanged, since
// their bytes are all 0x80 or above and match none of the escaped cases.
std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters below, so the comparison needs the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Integers and reals are written as bare numbers and text in quotes. A value of another kind, such
// as an SQL null, becomes null.
std::string JsonValue(const store::SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Converting before escaping matters: the second byte of a GBK character can be 0x5C, the
        // backslash, and escaping the raw bytes would split such a character.
        return JsonString(GbkToUtf8(*text));
    }
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // std::to_string writes six decimals, so 0.5 becomes 0.500000.
        return std::to_string(*real);
    }
    return "null";
}

} // namespace

// Selects by name, not by id, so engines with the same name all become rows of one file. The name
// is compared as given, without a change of encoding.
void WriteEngineSideFile(store::Database& main, std::string_view engineName,
                         const std::filesystem::path& folder) {
    std::string columns;
    for (std::string_view column : kEngineColumns) {
        // The separator goes before each name except the first, so the list has no trailing comma,
        // which SQL would refuse.
        columns += (columns.empty() ? "" : ", ") + std::string(column);
    }
    const std::vector<store::Row> rows = main.Query(
        "select " + columns + " from engine where name = ? order by id", {std::string(engineName)});
    // Returns before the file is opened, so an existing file is not emptied.
    if (rows.empty()) {
        return;
    }
    std::string json = "{\n  \"table\": \"engine\",\n  \"columns\": [";
    for (std::size_t i = 0; i < kEngineColumns.size(); ++i) {
        json += (i == 0 ? "" : ", ") + JsonString(kEngineColumns[i]);
    }
    json += "],\n  \"rows\": [";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        json += r == 0 ? "\n    [" : ",\n    [";
        // Values are taken by position in the order of the select, which is also the order of the
        // "columns" array written above.
        for (std::size_t i = 0; i < rows[r].Size(); ++i) {
            json += (i == 0 ? "" : ", ") + JsonValue(rows[r].At(i));
        }
        json += "]";
    }
    json += "\n  ]\n}\n";

    // The rows are ordered by id, so the file is named after the lowest one: rows 12 and 31 give
    // "12.xml". The content is JSON in spite of the ending.
    const auto file = folder / (std::to_string(rows.front().Int("id")) + ".xml");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json;
    // Closed before the test so that an error while flushing the last bytes is noticed; a folder
    // that does not exist fails the same test, since the stream never opened.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace corvane::engines
