/*
 * Moves engines between the engine table and engine files. Export loads a row, deciphers its
 * company-name template, expands line codes and writes one formatted line per record. Import reads
 * the whole file, splits it, parses each line and inserts it with that template enciphered again,
 * so the template crosses the file as plain text. An import runs in one transaction and gathers
 * its bad lines as problems, while ReadOneEngineFile wants exactly one engine and touches no
 * database.
 */
#include "engines/EngineFiles.h"

#include "base/DebugLog.h"
#include "engines/DES.h"
#include "engines/EngineError.h"
#include "engines/EngineEscapes.h"
#include "engines/EngineSideFile.h"
#include "store/Database.h"

#include <fstream>
#include <iterator>

namespace corvane::engines {
namespace {

// Starts the message of the EngineError for a file that cannot be written; the reason and the path
// follow it.
constexpr std::string_view kExportFailed = "引擎导出失败!";
constexpr std::string_view kImportFailed = "引擎导入失败!";
// Lists order by sort before name, so engines imported with this shared value fall among
// themselves by name.
constexpr int kImportedSort = 10;

// Used for the columns that may hold line codes; the name, the list URL, the list template and the
// cookie are read without it.
std::string TemplateOf(const store::Row& row, std::string_view column) {
    return ExpandLineCodes(row.Text(column));
}

// Gives the bytes unchanged, line breaks included. An empty file gives an empty string and is no
// error.
std::string ReadWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    // With an error_code a missing path gives false instead of an exception, and a folder is
    // turned away before a stream is opened on it.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw EngineError(std::string(kImportFailed) + " cannot read " + file.string());
    }
    std::ifstream in(file, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !in.is_open()) {
        throw EngineError(std::string(kImportFailed) + " cannot read " + file.string());
    }
    return content;
}

// Stores the fields as the record holds them: expanded line breaks are not turned back into codes.
// Nothing here looks for an engine of the same name; each call asks for a new id.
std::int64_t InsertEngine(store::Database& main, const EngineFileRecord& record,
                          const EngineTarget& target, std::string_view templateKey) {
    // Enciphered before any row exists, so a failing template stores nothing.
    const std::string comName = EncryptTemplate(record.comName, templateKey);
    const std::int64_t id = main.NextId("engine");
    // Values bind by position, so a new column needs its place in the column list, the question
    // marks and the value list alike. Only zdy is a literal, at the end.
    main.Exec("insert into engine (id, name, tabletemplate, tableurl, comname, comlxr, comzw, "
              "comjyfw, comtel, comfax, comaddress, compostcode, comemail, comurl, jj, pagecount, "
              "commobile, cookie, pagecs, refererbz, bm, cs1, cs2, cs3, cs4, cs5, cs6, "
              "PageNorefererbz, hy, dq, bz, sort, zdy) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
              {id,
               record.name,
               record.listTemplate,
               record.listUrl,
               comName,
               record.comLxr,
               record.comZw,
               record.comJyfw,
               record.comTel,
               record.comFax,
               record.comAddress,
               record.comPostCode,
               record.comEmail,
               record.comUrl,
               record.jj,
               std::int64_t{record.pageCount},
               record.comMobile,
               record.cookie,
               record.pageCs,
               std::int64_t{record.referer ? 1 : 0},
               std::int64_t{record.encoding},
               record.extra[0],
               record.extra[1],
               record.extra[2],
               record.extra[3],
               record.extra[4],
               record.extra[5],
               std::int64_t{record.pageNoReferer ? 1 : 0},
               target.industry,
               target.region,
               std::int64_t{target.keyword ? 1 : 0},
               std::int64_t{kImportedSort}});
    return id;
}

} // namespace

std::optional<EngineFileRecord> LoadEngineFileRecord(store::Database& main, std::int64_t id,
                                                     std::string_view templateKey) {
    const std::optional<store::Row> row = main.QueryOne("select * from engine where id = ?", {id});
    if (!row) {
        return std::nullopt;
    }
    EngineFileRecord record;
    record.name = row->Text("name");
    record.listTemplate = row->Text("tabletemplate");
    record.listUrl = row->Text("tableurl");
    // Deciphering comes first, because the line codes are part of the plain text and cannot be
    // found in the enciphered one.
    record.comName = ExpandLineCodes(DecryptTemplate(row->Text("comname"), templateKey));
    record.comLxr = TemplateOf(*row, "comlxr");
    record.comZw = TemplateOf(*row, "comzw");
    record.comJyfw = TemplateOf(*row, "comjyfw");
    record.comTel = TemplateOf(*row, "comtel");
    record.comFax = TemplateOf(*row, "comfax");
    record.comAddress = TemplateOf(*row, "comaddress");
    record.comPostCode = TemplateOf(*row, "compostcode");
    record.comEmail = TemplateOf(*row, "comemail");
    record.comUrl = TemplateOf(*row, "comurl");
    record.jj = TemplateOf(*row, "jj");
    record.pageCount = static_cast<int>(row->Int("pagecount"));
    record.comMobile = TemplateOf(*row, "commobile");
    record.cookie = row->Text("cookie");
    // A category engine gets an empty page-count template here even when its row holds one.
    record.pageCs = row->Int("bz") == 1 ? row->Text("pagecs") : std::string();
    record.referer = row->Bool("refererbz");
    record.encoding = static_cast<int>(row->Int("bm"));
    for (std::size_t i = 0; i < record.extra.size(); ++i) {
        // The index starts at 0 and the columns at cs1, so extra[0] takes cs1 and extra[5] takes
        // cs6.
        record.extra[i] = TemplateOf(*row, "cs" + std::to_string(i + 1));
    }
    record.pageNoReferer = row->Bool("PageNorefererbz");
    return record;
}

bool ExportEngine(store::Database& main, std::int64_t id, const std::filesystem::path& file,
                  std::string_view templateKey) {
    const std::optional<EngineFileRecord> record = LoadEngineFileRecord(main, id, templateKey);
    if (!record) {
        return false;
    }
    // The side file goes first and its failure ends here, so the engine file is still written. An
    // error from WriteEngineFile does reach the caller.
    try {
        WriteEngineSideFile(main, record->name, file.parent_path());
    } catch (const std::exception& error) {
        DebugLog(std::string("engine side file not written: ") + error.what());
    }
    WriteEngineFile(file, {*record});
    return true;
}

void WriteEngineFile(const std::filesystem::path& file,
                     const std::vector<EngineFileRecord>& records) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const EngineFileRecord& record : records) {
        out << FormatEngineFileLine(record) << "\r\n";
    }
    // Closing flushes the buffer, so a write that fails only at the end, as on a full disk, shows
    // in the test that follows.
    out.close();
    if (!out) {
        throw EngineError(std::string(kExportFailed) + " cannot write " + file.string());
    }
}

std::size_t ExportCategory(store::Database& main, const EngineFilter& filter,
                           const std::filesystem::path& file, std::string_view templateKey) {
    std::vector<EngineFileRecord> records;
    for (const EngineListRow& row : FilterEngineList(main, filter)) {
        // An engine whose row is gone since the list was read is left out of the file and of the
        // returned count.
        if (auto record = LoadEngineFileRecord(main, row.id, templateKey)) {
            records.push_back(std::move(*record));
        }
    }
    // Opening the file would truncate it, so an empty list leaves an existing file as it was.
    if (!records.empty()) {
        WriteEngineFile(file, records);
    }
    return records.size();
}

ImportResult ImportEngines(store::Database& main, const std::filesystem::path& file,
                           const EngineTarget& target, std::string_view templateKey) {
    // The lines are views into this string, so it has to outlive the loop.
    const std::string content = ReadWholeFile(file);
    ImportResult result;
    store::Transaction transaction(main);
    std::size_t lineNumber = 0;
    for (std::string_view line : SplitEngineFileLines(content)) {
        ++lineNumber;
        if (line.empty()) {
            continue;
        }
        const std::optional<EngineFileRecord> record = ParseEngineFileLine(line);
        // A refused line and a failing insert end in the same handler, and the loop goes on. An id
        // is added only once InsertEngine has returned, so ids and problems never share a line.
        try {
            if (!record) {
                throw EngineError(EngineFileLineProblem(line));
            }
            result.ids.push_back(InsertEngine(main, *record, target, templateKey));
        } catch (const std::exception& error) {
            ++result.skipped;
            result.problems.push_back("line " + std::to_string(lineNumber) + ": " + error.what());
            DebugLog(file.string() + " line " + std::to_string(lineNumber) +
                     " skipped: " + error.what());
        }
    }
    transaction.Commit();
    return result;
}

EngineFileRecord ReadOneEngineFile(const std::filesystem::path& file) {
    const std::string content = ReadWholeFile(file);
    // Blank lines do not count, so one engine followed by an empty line passes, while an empty
    // file is refused as holding 0 engines.
    std::vector<std::string_view> lines;
    for (std::string_view line : SplitEngineFileLines(content)) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    if (lines.size() != 1) {
        throw EngineError(file.string() + " holds " + std::to_string(lines.size()) +
                          " engines; a one-engine file is needed");
    }
    const std::optional<EngineFileRecord> record = ParseEngineFileLine(lines.front());
    if (!record) {
        throw EngineError(file.string() + ": " + EngineFileLineProblem(lines.front()));
    }
    return *record;
}

} // namespace corvane::engines
