/*
 * Writes records as small binary sheets: PartFiles names the parts, SaveToFiles fills a temporary
 * file for each, and commits begin only after the last part is written. WriteSheet pulls records
 * from the source and sends their values through PutValue to the cell writers. Those share the
 * stream pointer and the current row and column, build a payload in a RecordData and hand it to
 * PutRecord. NextCell alone advances the position, so a record has to supply exactly one value per
 * source column.
 */
#include "tools/SaveToExcel.h"

#include "templates/GbkCodec.h"
#include "tools/PendingFile.h"
#include "tools/ToolsError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

namespace corvane::tools {
namespace {

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kBlank = 0x0201;
constexpr std::uint16_t kRk = 0x027E;
constexpr std::uint16_t kNumber = 0x0203;
constexpr std::uint16_t kLabel = 0x0204;
constexpr std::uint16_t kBlankFormat = 0x0017;

// Texts of 255 bytes or more are cut to 254, on a character boundary.
constexpr std::size_t kLongText = 255;
constexpr std::size_t kTextLimit = 254;

// An RK value keeps a 30-bit integer; larger ones are written as NUMBER.
constexpr std::int64_t kRkMin = -(std::int64_t{1} << 29);
constexpr std::int64_t kRkMax = (std::int64_t{1} << 29) - 1;

// Keys must be lower case, since SheetCaption lowers the column name before it compares. The
// captions are UTF-8 here and become GBK on the way out. A new entry needs the array size raised
// too.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kCaptions = {{
    {"cs1", "附加1"},
    {"cs2", "附加2"},
    {"cs3", "附加3"},
    {"cs4", "附加4"},
    {"cs5", "附加5"},
    {"cs6", "附加6"},
    {"name", "公司名称"},
    {"lxr", "联系人"},
    {"zw", "职务"},
    {"jyfw", "经营范围"},
    {"tel", "联系电话"},
    {"mobile", "手机"},
    {"fax", "传真"},
    {"address", "地址"},
    {"postcode", "邮编"},
    {"email", "电子邮件"},
    {"url", "网址"},
    {"jj", "公司简介"},
}};

// Little-endian bytes of one record, assembled in a fixed buffer: the
// largest record is a label of 254 text bytes.
class RecordData {
public:
    // Low byte first whatever the machine's own order: 0x0809 goes out as 09 08.
    RecordData& U16(std::uint16_t value) {
        bytes_[size_++] = static_cast<char>(value & 0xFF);
        bytes_[size_++] = static_cast<char>(value >> 8);
        return *this;
    }
    RecordData& U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFF));
        return U16(static_cast<std::uint16_t>(value >> 16));
    }
    // The caller keeps the total within the buffer. A label takes 8 bytes of position, format and
    // length plus at most 254 of text, 262 of the 266 available.
    RecordData& Bytes(std::string_view bytes) {
        std::memcpy(bytes_.data() + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
        return *this;
    }
    std::string_view View() const { return {bytes_.data(), size_}; }

private:
    std::array<char, 4 + 8 + kTextLimit> bytes_{};
    std::size_t size_ = 0;
};

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

} // namespace

std::string SheetCaption(std::string_view column) {
    const std::string lower = LowerAscii(column);
    const auto found = std::ranges::find_if(
        kCaptions, [&](const auto& entry) { return !entry.first.empty() && entry.first == lower; });
    return found == kCaptions.end() ? lower : Utf8ToGbk(found->second);
}

std::vector<std::filesystem::path> TDS2Excel::PartFiles(const std::filesystem::path& file,
                                                        int partCount) {
    if (partCount <= 0) {
        return {file};
    }
    std::vector<std::filesystem::path> files;
    for (int part = 1; part <= partCount; ++part) {
        // With a part count of 2, out/data.xls gives out/data1.xls and out/data2.xls; += joins
        // without a path separator.
        std::filesystem::path name = file.stem();
        name += std::to_string(part);
        name += file.extension();
        files.push_back(file.parent_path() / name);
    }
    return files;
}

void TDS2Excel::SaveToFiles(const std::filesystem::path& file, bool withHeader, int partCount) {
    std::vector<std::unique_ptr<PendingFile>> pending;
    for (const std::filesystem::path& part : PartFiles(file, partCount)) {
        pending.push_back(std::make_unique<PendingFile>(part));
        std::ofstream output(pending.back()->TempPath(), std::ios::binary | std::ios::trunc);
        WriteSheet(output, withHeader);
        // Closing flushes the last buffered bytes, so the stream is tested only afterwards; a full
        // disk may show up no earlier than this.
        output.close();
        if (!output) {
            throw ToolsError("cannot write " + part.string());
        }
    }
    // An exception in the loop above skips this one, so a failed or stopped part leaves the
    // earlier parts uncommitted as well.
    for (const auto& written : pending) {
        written->Commit();
    }
}

void TDS2Excel::WriteSheet(std::ostream& output, bool withHeader) {
    output_ = &output;
    row_ = 0;
    column_ = 0;
    PutBegin();
    if (withHeader) {
        PutHeaderRow();
    }
    std::vector<store::SqlValue> values;
    std::int64_t written = 0;
    // The row limit is tested first: asking the source first would take a record that this file no
    // longer has room for, and the next part would miss it. 60000 records and a header also stay
    // within the 16-bit row number.
    while (written < kRowsPerFile && source_.Next(values)) {
        for (const store::SqlValue& value : values) {
            PutValue(value);
        }
        ++written;
        // The count runs on across parts: the 10th record of the second file reports 60010.
        if (Progress && !Progress("", written + filesDone_ * kRowsPerFile, source_.Count())) {
            throw OperationStopped();
        }
    }
    ++filesDone_;
    PutEnd();
}

// The length field counts the payload only, not the four bytes of type and length before it.
void TDS2Excel::PutRecord(std::uint16_t type, std::string_view data) {
    RecordData header;
    header.U16(type).U16(static_cast<std::uint16_t>(data.size()));
    output_->write(header.View().data(), 4);
    output_->write(data.data(), static_cast<std::streamsize>(data.size()));
}

void TDS2Excel::PutBegin() {
    // The view points into a temporary RecordData, which lives until the end of the full
    // expression, so PutRecord must use the bytes at once and not keep them. The other cell
    // writers rely on this too.
    PutRecord(kBof, RecordData().U16(0).U16(0x0010).U16(0).U16(0).View());
}

void TDS2Excel::PutEnd() {
    PutRecord(kEof, {});
}

// A null still needs a record of its own here, because without the NextCell call the following
// values would slide one column to the left.
void TDS2Excel::PutBlank() {
    PutRecord(kBlank, RecordData().U16(row_).U16(column_).U16(kBlankFormat).View());
    NextCell();
}

void TDS2Excel::PutInteger(std::int64_t value) {
    // PutFloat moves to the next cell itself, hence the return; falling through would write the
    // value twice.
    if (value < kRkMin || value > kRkMax) {
        PutFloat(static_cast<double>(value));
        return;
    }
    // The integer sits above two flag bits, and the 2 marks it as an integer: 5 becomes 22. At the
    // upper limit the result is 2147483646, which still fits 32 bits.
    const auto rk = static_cast<std::uint32_t>(static_cast<std::int32_t>(value * 4 + 2));
    PutRecord(kRk, RecordData().U16(row_).U16(column_).U16(0).U32(rk).View());
    NextCell();
}

void TDS2Excel::PutFloat(double value) {
    // The double's own bit pattern is written, low half first: 1.0 gives 0 and then 0x3FF00000.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    PutRecord(kNumber, RecordData()
                           .U16(row_)
                           .U16(column_)
                           .U16(0)
                           .U32(static_cast<std::uint32_t>(bits & 0xFFFFFFFF))
                           .U32(static_cast<std::uint32_t>(bits >> 32))
                           .View());
    NextCell();
}

void TDS2Excel::PutText(std::string_view gbk) {
    // A text of 254 bytes stays whole. One of 255 is cut to 254, or to 253 when the cut would
    // split a two-byte character.
    const std::string_view text =
        gbk.size() >= kLongText ? gbk.substr(0, GbkBoundaryAtOrBefore(gbk, kTextLimit)) : gbk;
    PutRecord(kLabel, RecordData()
                          .U16(row_)
                          .U16(column_)
                          .U16(0)
                          .U16(static_cast<std::uint16_t>(text.size()))
                          .Bytes(text)
                          .View());
    NextCell();
}

void TDS2Excel::PutHeaderRow() {
    for (const ExportColumn& column : source_.Columns()) {
        PutText(SheetCaption(column.name));
    }
}

void TDS2Excel::PutValue(const store::SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        PutInteger(*integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        PutFloat(*real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        PutText(*text);
    } else {
        PutBlank();
    }
}

// Steps right, or to the start of the next row after the last column: with three columns the cell
// after (0,2) is (1,0). The header row wraps the same way, so the data starts below it with no
// extra step.
void TDS2Excel::NextCell() {
    if (column_ + 1u >= source_.Columns().size()) {
        ++row_;
        column_ = 0;
    } else {
        ++column_;
    }
}

} // namespace corvane::tools
