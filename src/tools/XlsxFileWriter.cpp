/*
 * Writes a row source as an xlsx workbook through libxlsxwriter. The constructor opens the
 * workbook, and Write streams the records, starting a further sheet with its own caption row when
 * one is full. Put converts each value and also records how wide its column has to be; FitColumns
 * applies those widths when a sheet is finished. Write closes the workbook itself to see the
 * error, and can therefore run only once per object.
 */
#include "templates/GbkCodec.h"
#include "tools/ExportWriters.h"
#include "tools/ProgressStepper.h"
#include "tools/SaveToExcel.h"
#include "tools/ToolsError.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace corvane::tools {
namespace {

// Widths in characters: a GBK text is as wide as it has bytes (a Chinese
// character takes two columns); long texts stop widening their column.
constexpr std::size_t kMinWidth = 6;
constexpr std::size_t kMaxWidth = 60;
// The format's longest text of one cell, in characters.
constexpr std::size_t kMaxCellText = 32767;

// Used when an exception leaves the workbook open. The result of the close is dropped here, so the
// normal path in Write does not go through it.
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

class XlsxWriter {
public:
    XlsxWriter(RowSource& source, const std::filesystem::path& file)
        : source_(source), file_(file), widths_(source.Columns().size(), kMinWidth) {
        lxw_workbook_options options{};
        // The library then keeps just the current row in memory, so cells must be written row by
        // row, from the top down.
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        workbook_.reset(workbook_new_opt(file.c_str(), &options));
        if (!workbook_) {
            throw ToolsError("cannot write " + file.string());
        }
    }

    void Write(const results::ProgressFn& progress) {
        ProgressStepper stepper(progress, source_.Count());
        std::vector<store::SqlValue> values;
        while (source_.Next(values)) {
            // Rows count from 0, so LXW_ROW_MAX is the first number past the end. The check
            // precedes the write, so a new sheet starts only when there is a record to put on it.
            if (!sheet_ || row_ >= LXW_ROW_MAX) {
                NewSheet();
            }
            for (std::size_t i = 0; i < values.size(); ++i) {
                Put(static_cast<lxw_col_t>(i), values[i]);
            }
            ++row_;
            stepper.Step();
        }
        // A source without records still gives a sheet with the captions.
        if (!sheet_) {
            NewSheet();
        }
        FitColumns();
        // workbook_close frees the workbook even when it fails. The pointer is released first so
        // that the deleter does not close it a second time.
        const lxw_error error = workbook_close(workbook_.release());
        if (error != LXW_NO_ERROR) {
            throw ToolsError("cannot write " + file_.string() + ": " + lxw_strerror(error));
        }
    }

private:
    void NewSheet() {
        // The finished sheet needs its widths now, before sheet_ moves on to the new one.
        if (sheet_) {
            FitColumns();
        }
        sheet_ = workbook_add_worksheet(workbook_.get(), nullptr);
        row_ = 0;
        const auto& columns = source_.Columns();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            Put(static_cast<lxw_col_t>(i), SheetCaption(columns[i].name));
        }
        ++row_;
    }

    // A null or an empty text writes nothing. The cell just stays empty, as the position comes
    // from the column index and not from the previous write.
    void Put(lxw_col_t column, const store::SqlValue& value) {
        lxw_error error = LXW_NO_ERROR;
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            error = worksheet_write_number(sheet_, row_, column, static_cast<double>(*integer),
                                           nullptr);
            Widen(column, std::to_string(*integer).size());
        } else if (const auto* real = std::get_if<double>(&value)) {
            error = worksheet_write_number(sheet_, row_, column, *real, nullptr);
            Widen(column, store::ValueText(value).size());
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            if (!text->empty()) {
                std::string utf8 = GbkToUtf8(*text);
                if (utf8.size() > kMaxCellText) {
                    // A UTF-8 text never has more characters than bytes, so cutting by bytes keeps
                    // it within the limit.
                    utf8.resize(Utf8Boundary(utf8, kMaxCellText));
                }
                error = worksheet_write_string(sheet_, row_, column, utf8.c_str(), nullptr);
                Widen(column, text->size());
            }
        }
        if (error != LXW_NO_ERROR) {
            throw ToolsError("cannot write " + file_.string() + ": " + lxw_strerror(error));
        }
    }

    // Steps back from the limit to the first byte of a character, so the cut splits none; the
    // limit must be below the text's size. In a text of three-byte characters 32767 falls inside
    // one, and 32766 is returned.
    static std::size_t Utf8Boundary(const std::string& utf8, std::size_t limit) {
        while (limit > 0 && (static_cast<unsigned char>(utf8[limit]) & 0xC0) == 0x80) {
            --limit;
        }
        return limit;
    }

    // Adds two characters of margin and never narrows: 3 digits leave the minimum of 6, 20 bytes
    // give 22, and 100 bytes give 60. The widths carry over to later sheets.
    void Widen(lxw_col_t column, std::size_t width) {
        widths_[column] = std::max(widths_[column], std::min(width + 2, kMaxWidth));
    }

    void FitColumns() {
        for (std::size_t i = 0; i < widths_.size(); ++i) {
            const auto column = static_cast<lxw_col_t>(i);
            worksheet_set_column(sheet_, column, column, static_cast<double>(widths_[i]), nullptr);
        }
    }

    RowSource& source_;
    // Only a reference: the path must outlive the writer, as it does in WriteXlsxFile, where the
    // writer lives for one expression.
    const std::filesystem::path& file_;
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_row_t row_ = 0;
    std::vector<std::size_t> widths_;
};

} // namespace

void WriteXlsxFile(RowSource& source, const std::filesystem::path& file,
                   const results::ProgressFn& progress) {
    XlsxWriter(source, file).Write(progress);
}

} // namespace corvane::tools
