#pragma once

#include "results/Progress.h"
#include "results/RecordScope.h"
#include "results/SqlCondition.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::store {
class Database;
}

// Exports of stored companies to a file whose extension decides the format.
namespace corvane::tools {

enum class ExportFormat { Xls, Db, Txt, Xlsx, Csv };

struct ExportFileType {
    ExportFormat format;
    std::string_view description; // UTF-8, for the save dialog
    std::string_view extension;   // ".xls"
};

// The five file types in the order the save dialog lists them.
std::span<const ExportFileType> ExportFileTypes();

// The format of a file name's extension, in any letter case; nullopt for
// any other.
std::optional<ExportFormat> FormatOfFile(const std::filesystem::path& file);

// The records of the dialog's groups "导出网站：" and "数据范围：".
struct ExportSelection {
    enum class Range { All, New, Today };

    results::RecordScope scope;
    Range range = Range::All;
};

// The condition of a selection: the scope, then "最新数据" (records never
// exported) or "当天搜索数据" (collected today).
results::SqlCondition ExportCondition(store::Database& main, const ExportSelection& selection);

struct ExportRequest {
    std::filesystem::path file;
    std::vector<std::string> columns; // cominfo columns, see ExportColumns
    results::SqlCondition condition;
};

// What an export will write, known before it starts.
struct ExportPlan {
    ExportFormat format = ExportFormat::Xls;
    std::int64_t records = 0;
    // .xls files take 60000 records each; a larger result needs parts.
    int xlsParts = 0;
    std::vector<std::filesystem::path> files;
};

// Counts the records. Throws ToolsError for a file type that is not offered.
ExportPlan PlanExport(store::Database& cominfo, const ExportRequest& request);

// Writes the plan's files (each under a temporary name until it is
// complete) and marks every record written with the time of the export in
// LastExport. Returns the number of records written. Throws ToolsError with
// the system's failure message and the cause.
std::int64_t RunExport(store::Database& cominfo, const ExportRequest& request,
                       const ExportPlan& plan, const results::ProgressFn& progress);

// The messages, UTF-8.
inline constexpr std::string_view kExportDone = "数据导出操作完成";
inline constexpr std::string_view kDatabaseExportDone = "导出数据操作完成!";
inline constexpr std::string_view kExportFailed = "数据导出操作失败，请检查该文件是否正在使用中";
inline constexpr std::string_view kDatabaseExportFailed =
    "导出数据失败! 请检查该文件是否正在使用中";
inline constexpr std::string_view kSplitQuestion =
    "系统检测到您导出的数据超过60000条, 将自动分成多个文件导出";

} // namespace corvane::tools
