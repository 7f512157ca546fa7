#pragma once

#include "results/Progress.h"
#include "tools/RowSource.h"

#include <filesystem>

// One writer per file format. Each writes every record of the source to the
// file (a temporary file the caller moves into place), stepping `progress`
// once per record; a false answer stops it with OperationStopped. Write
// errors throw ToolsError.
namespace corvane::tools {

// Tab-separated GBK text: every value followed by a tab, lines ended by
// CR LF, no header line.
void WriteTextFile(RowSource& source, const std::filesystem::path& file,
                   const results::ProgressFn& progress);

// UTF-8 with a byte-order mark, a header line of captions, RFC 4180 quoting,
// lines ended by CR LF.
void WriteCsvFile(RowSource& source, const std::filesystem::path& file,
                  const results::ProgressFn& progress);

// An Office Open XML workbook: a header row of captions, Unicode text,
// numbers as numbers, column widths fitted to the contents. A sheet that
// would pass the format's row limit continues on a new sheet.
void WriteXlsxFile(RowSource& source, const std::filesystem::path& file,
                   const results::ProgressFn& progress);

// An SQLite database with the table 公司信息: the source's columns with
// their types mapped, the id column counted afresh from 1.
void WriteDatabaseFile(RowSource& source, const std::filesystem::path& file,
                       const results::ProgressFn& progress);

} // namespace corvane::tools
