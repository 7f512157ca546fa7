/*
 * Turns a choice of stored companies into files on disk. ExportCondition builds the WHERE
 * condition, FormatOfFile reads the format from the file name, and PlanExport counts the records
 * and lists the files to expect. RunExport takes the format and the number of parts from that
 * plan, so the plan must be made from the same request beforehand. A CompanyCursor feeds the
 * writer, and the last id it read then limits which records are stamped in LastExport.
 */
#include "tools/Export.h"

#include "base/DebugLog.h"
#include "results/QueryCondition.h"
#include "store/Database.h"
#include "tools/CompanyCursor.h"
#include "tools/ExportWriters.h"
#include "tools/PendingFile.h"
#include "tools/SaveToExcel.h"
#include "tools/ToolsError.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace corvane::tools {
namespace {

// One table serves the dialog's list, the lookup by extension and the list of endings in
// PlanExport's error message. Extensions must be lower case here, because FormatOfFile lowers the
// file's extension before comparing.
constexpr std::array kFileTypes = {
    ExportFileType{ExportFormat::Xls, "公司信息Excel文件", ".xls"},
    ExportFileType{ExportFormat::Db, "公司信息数据库文件", ".db"},
    ExportFileType{ExportFormat::Txt, "公司信息文本文件", ".txt"},
    ExportFileType{ExportFormat::Xlsx, "公司信息Excel 2007文件", ".xlsx"},
    ExportFileType{ExportFormat::Csv, "公司信息CSV文件", ".csv"},
};

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Local time to the minute. A four-digit year gives 16 characters, which fits the buffer with its
// terminator.
std::string NowText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// The views borrow the strings of the given vector, so it must outlive them. In RunExport they
// come from the request, which outlasts the cursor.
std::vector<std::string_view> ColumnViews(const std::vector<std::string>& columns) {
    return {columns.begin(), columns.end()};
}

// Writes a format that takes one file.
void WriteSingleFile(ExportFormat format, CompanyCursor& cursor, const std::filesystem::path& file,
                     const results::ProgressFn& progress) {
    // Claims the temporary name before a writer starts, so a folder that cannot be written fails
    // early. If the writer throws, the destructor removes the partial file.
    PendingFile pending(file);
    switch (format) {
    case ExportFormat::Txt:
        WriteTextFile(cursor, pending.TempPath(), progress);
        break;
    case ExportFormat::Csv:
        WriteCsvFile(cursor, pending.TempPath(), progress);
        break;
    case ExportFormat::Xlsx:
        WriteXlsxFile(cursor, pending.TempPath(), progress);
        break;
    case ExportFormat::Db:
        WriteDatabaseFile(cursor, pending.TempPath(), progress);
        break;
    // RunExport sends .xls to TDS2Excel, so this case only catches a wrong call.
    case ExportFormat::Xls:
        throw ToolsError("spreadsheet files are written in parts");
    }
    pending.Commit();
}

} // namespace

std::span<const ExportFileType> ExportFileTypes() {
    return kFileTypes;
}

// The whole last extension must match: "LIST.XLSX" gives Xlsx and not Xls, "a.db.csv" gives Csv,
// and a name without an extension gives nullopt.
std::optional<ExportFormat> FormatOfFile(const std::filesystem::path& file) {
    const std::string extension = LowerAscii(file.extension().string());
    const auto found = std::ranges::find(kFileTypes, extension, &ExportFileType::extension);
    return found == kFileTypes.end() ? std::nullopt : std::optional(found->format);
}

results::SqlCondition ExportCondition(store::Database& main, const ExportSelection& selection) {
    results::SqlCondition condition = results::ScopeCondition(main, selection.scope);
    switch (selection.range) {
    case ExportSelection::Range::All:
        break;
    case ExportSelection::Range::New:
        condition.And("LastExport IS NULL");
        break;
    case ExportSelection::Range::Today: {
        // A range that starts and ends on the same day picks that single day.
        const auto today = results::LocalToday();
        condition.And(results::LoadDayCondition({today, today}));
        break;
    }
    }
    return condition;
}

ExportPlan PlanExport(store::Database& cominfo, const ExportRequest& request) {
    const auto format = FormatOfFile(request.file);
    if (!format) {
        std::string offered;
        for (const ExportFileType& type : kFileTypes) {
            offered += (offered.empty() ? "" : ", ") + std::string(type.extension);
        }
        throw ToolsError("cannot export to " + request.file.filename().string() +
                         ": the file name must end in " + offered);
    }
    ExportPlan plan;
    plan.format = *format;
    // count(*) returns one row even when nothing matches, so the result is used without a test for
    // a missing row.
    plan.records = cominfo
                       .QueryOne("SELECT count(*) AS n FROM cominfo WHERE " + request.condition.sql,
                                 request.condition.params)
                       ->Int("n");
    if (plan.format == ExportFormat::Xls && plan.records > TDS2Excel::kRowsPerFile) {
        // Rounds up: with 60000 rows per file, 150000 records give 209999 / 60000 = 3 parts.
        // Exactly 60000 records skip this branch and leave xlsParts at 0.
        plan.xlsParts = static_cast<int>((plan.records + TDS2Excel::kRowsPerFile - 1) /
                                         TDS2Excel::kRowsPerFile);
    }
    plan.files = plan.format == ExportFormat::Xls
                     ? TDS2Excel::PartFiles(request.file, plan.xlsParts)
                     : std::vector<std::filesystem::path>{request.file};
    return plan;
}

std::int64_t RunExport(store::Database& cominfo, const ExportRequest& request,
                       const ExportPlan& plan, const results::ProgressFn& progress) {
    const std::string_view failed =
        plan.format == ExportFormat::Db ? kDatabaseExportFailed : kExportFailed;
    // Built outside the try block, so an error while opening the cursor is not reworded as a
    // failed file export.
    CompanyCursor cursor(cominfo, ColumnViews(request.columns), request.condition);
    try {
        if (plan.format == ExportFormat::Xls) {
            TDS2Excel writer(cursor);
            writer.Progress = progress;
            writer.SaveToFiles(request.file, true, plan.xlsParts);
        } else {
            WriteSingleFile(plan.format, cursor, request.file, progress);
        }
    } catch (const OperationStopped&) {
        // Passed on unchanged, so a stop does not reach the caller as a failure. It also skips the
        // stamping below.
        throw;
    } catch (const std::exception& error) {
        throw ToolsError(std::string(failed) + " (" + error.what() + ")");
    }
    // The records now count as exported ("最新数据" leaves them out next time).
    results::SqlCondition stamped = request.condition;
    // The bound leaves out records with a higher id than the last one read, such as those stored
    // while the export was running. They were not written, so they must not be marked.
    stamped.And("id <= ?", {cursor.LastId()});
    // The time goes first because the placeholder in SET stands before those in WHERE.
    store::SqlParams params{NowText()};
    params.insert(params.end(), stamped.params.begin(), stamped.params.end());
    // The files are already in place at this point and stay there, which is why the message says
    // so.
    if (!cominfo.ExecLogged("UPDATE cominfo SET LastExport = ? WHERE " + stamped.sql, params)) {
        throw ToolsError("the files were written, but the records could not be marked as "
                         "exported");
    }
    // The cursor's own count, not plan.records, which was taken before the run and may differ by
    // now.
    return cursor.Read();
}

} // namespace corvane::tools
