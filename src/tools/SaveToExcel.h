#pragma once

#include "results/Progress.h"
#include "tools/RowSource.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

// The spreadsheet writer: records of a row source as a minimal file of the
// BIFF family (a begin-of-file record, one record per cell, an end-of-file
// record), readable by spreadsheet programs, with no spreadsheet program
// needed to write it.
namespace corvane::tools {

class TDS2Excel {
public:
    // Data rows in one file at most.
    static constexpr std::int64_t kRowsPerFile = 60000;

    explicit TDS2Excel(RowSource& source) : source_(source) {}

    // Called once per record written; returning false stops the writing
    // (OperationStopped).
    results::ProgressFn Progress;

    // The files SaveToFiles writes: the file itself for part count 0, else
    // its folder + its name without extension + 1..P + its extension.
    static std::vector<std::filesystem::path> PartFiles(const std::filesystem::path& file,
                                                        int partCount);

    // Writes the parts, each of up to kRowsPerFile records continuing where
    // the one before stopped. All files appear together once all are
    // written; after a failure none does. Throws ToolsError.
    void SaveToFiles(const std::filesystem::path& file, bool withHeader, int partCount);

    // One file: the begin record, the header row when set, the next up to
    // kRowsPerFile records, the end record.
    void WriteSheet(std::ostream& output, bool withHeader);

    int FilesDone() const { return filesDone_; }

    // Cell writers: one record at the current cell, then NextCell.
    void PutBegin();
    void PutEnd();
    void PutBlank();
    void PutInteger(std::int64_t value);
    void PutFloat(double value);
    void PutText(std::string_view gbk);
    void PutHeaderRow();

private:
    void NextCell();
    void PutValue(const store::SqlValue& value);
    void PutRecord(std::uint16_t type, std::string_view data);

    RowSource& source_;
    std::ostream* output_ = nullptr;
    std::uint16_t row_ = 0;
    std::uint16_t column_ = 0;
    int filesDone_ = 0;
};

// The header caption of a column: 公司名称 for name and so on; a column
// without one keeps its lower-case name. GBK.
std::string SheetCaption(std::string_view column);

} // namespace corvane::tools
