/*
 * Writes a row source to one plain file, as tab-separated text or as CSV. Both writers open the
 * file, loop over the records with a ProgressStepper, and close through CloseOutput, which turns a
 * failed write into a ToolsError. The text form has no header and keeps the bytes ValueText gives,
 * while CSV has a caption row and is converted from GBK to UTF-8.
 */
#include "templates/GbkCodec.h"
#include "tools/ExportWriters.h"
#include "tools/ProgressStepper.h"
#include "tools/SaveToExcel.h"
#include "tools/ToolsError.h"

#include <fstream>

namespace corvane::tools {
namespace {

std::ofstream OpenOutput(const std::filesystem::path& file) {
    // Binary mode keeps the written \r\n as it is; text mode on Windows would make it \r\r\n.
    std::ofstream output(file, std::ios::binary | std::ios::trunc);
    if (!output) {
        throw ToolsError("cannot write " + file.string());
    }
    return output;
}

void CloseOutput(std::ofstream& output, const std::filesystem::path& file) {
    output.close();
    // Stream errors stick, so this one test also catches a write that failed earlier in the loop.
    if (!output) {
        throw ToolsError("cannot write " + file.string());
    }
}

// RFC 4180: a field with a comma, a quote or a line break goes in quotes,
// its quotes doubled.
void WriteCsvField(std::ofstream& output, const std::string& utf8) {
    // A plain field goes out unchanged, while a"b,c becomes "a""b,c".
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        output << utf8;
        return;
    }
    output << '"';
    for (char c : utf8) {
        output << c;
        if (c == '"') {
            output << '"';
        }
    }
    output << '"';
}

} // namespace

void WriteTextFile(RowSource& source, const std::filesystem::path& file,
                   const results::ProgressFn& progress) {
    std::ofstream output = OpenOutput(file);
    ProgressStepper stepper(progress, source.Count());
    std::vector<store::SqlValue> values;
    while (source.Next(values)) {
        for (const store::SqlValue& value : values) {
            // The tab follows the last value too, so a record of a and b ends in a tab before the
            // line break.
            output << store::ValueText(value) << '\t';
        }
        output << "\r\n";
        stepper.Step();
    }
    CloseOutput(output, file);
}

void WriteCsvFile(RowSource& source, const std::filesystem::path& file,
                  const results::ProgressFn& progress) {
    std::ofstream output = OpenOutput(file);
    // The UTF-8 byte order mark, by which spreadsheet programs tell the encoding; it must be the
    // first thing in the file.
    output << "\xEF\xBB\xBF";
    const auto& columns = source.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        output << (i == 0 ? "" : ",");
        WriteCsvField(output, GbkToUtf8(SheetCaption(columns[i].name)));
    }
    output << "\r\n";
    ProgressStepper stepper(progress, source.Count());
    std::vector<store::SqlValue> values;
    while (source.Next(values)) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            output << (i == 0 ? "" : ",");
            WriteCsvField(output, GbkToUtf8(store::ValueText(values[i])));
        }
        output << "\r\n";
        stepper.Step();
    }
    CloseOutput(output, file);
}

} // namespace corvane::tools
