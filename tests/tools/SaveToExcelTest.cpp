/*
 * Checks the binary spreadsheet writer at the level of bytes and through a real reader. Sheet
 * writes a MemorySource to a string, and Hex makes the bytes readable for comparison. The byte
 * tests fix the layout of each kind of cell, while the file tests cover captions, splitting into
 * parts and stopped runs. A source can be read only once, so each test builds its own.
 */
#include "tools/SaveToExcel.h"
#include "MemorySource.h"
#include "TableReader.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"
#include "tools/ToolsError.h"

#include <gtest/gtest.h>

#include <sstream>

namespace corvane::tools {
namespace {

using results::ColumnKind;
using test::MemorySource;

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (char c : bytes) {
        // Without the cast a byte above 0x7F could be negative, and the shift would index outside
        // the digits.
        const auto byte = static_cast<unsigned char>(c);
        hex += hex.empty() ? "" : " ";
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// Reads the source to its end, so a second call with the same source would find no records.
std::string Sheet(RowSource& source, bool withHeader = true) {
    std::ostringstream output;
    TDS2Excel writer(source);
    writer.WriteSheet(output, withHeader);
    return output.str();
}

const std::vector<ExportColumn> kNameAndId = {{"name", ColumnKind::Text},
                                              {"id", ColumnKind::AutoIncrement}};

TEST(SaveToExcelTest, OneRecordIsWrittenByteForByte) {
    // Integers are stored shifted left by two with bit 1 set: 5 becomes 22, which is 16 in hex. A
    // text record's length is 8 plus the text, so "ab" gives 0A. The caption row takes row 0,
    // which puts the record in row 1.
    MemorySource source(kNameAndId, {{std::string("ab"), std::int64_t{5}}});
    EXPECT_EQ(Hex(Sheet(source)), "09 08 08 00 00 00 10 00 00 00 00 00 "
                                  "04 02 10 00 00 00 00 00 00 00 08 00 B9 AB CB BE C3 FB B3 C6 "
                                  "04 02 0A 00 00 00 01 00 00 00 02 00 69 64 "
                                  "04 02 0A 00 01 00 00 00 00 00 02 00 61 62 "
                                  "7E 02 0A 00 01 00 01 00 00 00 16 00 00 00 "
                                  "0A 00 00 00");
}

TEST(SaveToExcelTest, CellRecordsByValue) {
    const std::string longText(300, 'x');
    // 253 single bytes, then a double-byte character across the 254-byte limit.
    const std::string splitText = std::string(253, 'y') + "\xB0\xA1" + "zz";
    MemorySource source({{"v", ColumnKind::Text}}, {{nullptr},
                                                    {std::int64_t{-1}},
                                                    {std::int64_t{536870912}},
                                                    {2.5},
                                                    {longText},
                                                    {splitText},
                                                    {std::string(254, 'w')}});
    // Without a caption row the records start at row 0.
    const std::string bytes = Sheet(source, false);
    std::size_t at = 12; // after the begin record
    // Each call moves on by n bytes, so the checks below must follow the order of the records and
    // take every byte.
    const auto take = [&](std::size_t n) {
        const std::string record = bytes.substr(at, n);
        at += n;
        return record;
    };
    EXPECT_EQ(Hex(take(10)), "01 02 06 00 00 00 00 00 17 00");             // BLANK, format 23
    EXPECT_EQ(Hex(take(14)), "7E 02 0A 00 01 00 00 00 00 00 FE FF FF FF"); // RK of -1
    EXPECT_EQ(Hex(take(18)), "03 02 0E 00 02 00 00 00 00 00 00 00 00 00 00 00 C0 41"); // 2^29
    EXPECT_EQ(Hex(take(18)), "03 02 0E 00 03 00 00 00 00 00 00 00 00 00 00 00 04 40"); // 2.5
    // The record length is 8 + 254 = 262, which is 0106 in hex and is stored low byte first.
    EXPECT_EQ(Hex(take(12)), "04 02 06 01 04 00 00 00 00 00 FE 00"); // 254 of 300 bytes
    EXPECT_EQ(bytes.substr(at, 254), std::string(254, 'x'));
    at += 254;
    // The cut never splits the character: 253 bytes.
    EXPECT_EQ(Hex(take(12)), "04 02 05 01 05 00 00 00 00 00 FD 00");
    EXPECT_EQ(bytes.substr(at, 253), std::string(253, 'y'));
    at += 253;
    EXPECT_EQ(Hex(take(12)), "04 02 06 01 06 00 00 00 00 00 FE 00"); // 254 bytes stay whole
    at += 254;
    EXPECT_EQ(Hex(take(4)), "0A 00 00 00");
    // Nothing may follow the end record.
    EXPECT_EQ(at, bytes.size());
}

TEST(SaveToExcelTest, EmptySourceGivesHeaderOnly) {
    MemorySource source(kNameAndId, {});
    // Without records the captions and the end record are still written.
    EXPECT_EQ(Hex(Sheet(source)), "09 08 08 00 00 00 10 00 00 00 00 00 "
                                  "04 02 10 00 00 00 00 00 00 00 08 00 B9 AB CB BE C3 FB B3 C6 "
                                  "04 02 0A 00 00 00 01 00 00 00 02 00 69 64 "
                                  "0A 00 00 00");
}

TEST(SaveToExcelTest, HeaderCaptionsByLowerCaseName) {
    EXPECT_EQ(GbkToUtf8(SheetCaption("EMAIL")), "电子邮件");
    EXPECT_EQ(GbkToUtf8(SheetCaption("cs6")), "附加6");
    // A name without a caption of its own is used as the caption, in lower case.
    EXPECT_EQ(SheetCaption("cs7"), "cs7");
    EXPECT_EQ(SheetCaption("LastExport"), "lastexport");
}

TEST(SaveToExcelTest, PartsContinueWhereTheLastStoppedAndAreReadBack) {
    std::vector<std::vector<store::SqlValue>> rows;
    // Five records more than one file holds, so the second part gets just those five.
    for (std::int64_t i = 1; i <= TDS2Excel::kRowsPerFile + 5; ++i) {
        rows.push_back({Utf8ToGbk("公司" + std::to_string(i)), i});
    }
    MemorySource source(kNameAndId, std::move(rows));
    corvane::test::TempDir dir;
    TDS2Excel writer(source);
    // The last argument is the number of parts. With 2 the names get a number and list.xls itself
    // is not written.
    writer.SaveToFiles(dir / "list.xls", true, 2);
    EXPECT_EQ(writer.FilesDone(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "list.xls"));

    const auto first = test::ReadWithRealReader(dir / "list1.xls");
    ASSERT_EQ(first.sheets.size(), 1u);
    // One caption row and 60000 records.
    ASSERT_EQ(first.sheets[0].size(), 60001u);
    EXPECT_EQ(first.sheets[0][0], (std::vector<std::string>{"公司名称", "id"}));
    EXPECT_EQ(first.sheets[0][60000], (std::vector<std::string>{"公司60000", "60000"}));
    const auto second = test::ReadWithRealReader(dir / "list2.xls");
    ASSERT_EQ(second.sheets[0].size(), 6u);
    // Record 60001 stands directly below the repeated captions: the row count starts again while
    // the source reads on.
    EXPECT_EQ(second.sheets[0][1], (std::vector<std::string>{"公司60001", "60001"}));
}

TEST(SaveToExcelTest, StoppedWritingLeavesNoFile) {
    MemorySource source(kNameAndId,
                        {{std::string("a"), std::int64_t{1}}, {std::string("b"), std::int64_t{2}}});
    corvane::test::TempDir dir;
    corvane::test::WriteFileBytes(dir / "keep.xls", "old");
    TDS2Excel writer(source);
    writer.Progress = [](std::string_view, std::int64_t done, std::int64_t) {
        // Stops at the second record, when the writing is already under way.
        return done < 2;
    };
    // With 0 parts the file keeps its given name, here one that already exists, so the old content
    // must outlive the stopped run.
    EXPECT_THROW(writer.SaveToFiles(dir / "keep.xls", true, 0), OperationStopped);
    EXPECT_EQ(corvane::test::ReadFileBytes(dir / "keep.xls"), "old");
    // Only keep.xls may be there; a leftover temporary file would be counted too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

} // namespace
} // namespace corvane::tools
