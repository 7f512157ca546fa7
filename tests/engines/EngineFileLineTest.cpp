/*
 * Checks the text line that carries one engine: formatting a record, parsing a line back and
 * splitting file content into lines. A fixture file fixes the exact bytes, and a record built in
 * code is its expected content. The trip is not fully symmetric, since a lone CR comes back in
 * another form. Unusable lines yield an empty result, while bad numbers fall back to defaults.
 */
#include "engines/EngineFileLine.h"

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::engines {
namespace {

using namespace std::string_literals;

// The engine written in tests/fixtures/engines/category-engine.cpt: Chinese
// text, spaces, CR LF, LF, a lone CR, carets in the list URL and in templates.
EngineFileRecord FixtureRecord() {
    EngineFileRecord r;
    r.name = Utf8ToGbk("测试引擎 A");
    r.listTemplate = "<a href=\"(ID)\">$$</a>";
    r.listUrl = "http://127.0.0.1/list?p=[page]^http://127.0.0.1/more?p=[page]";
    r.comName = "<h1>(.*?)</h1>";
    r.comLxr = Utf8ToGbk("联系人：\r\n(.*?)<");
    r.comZw = Utf8ToGbk("职位\n(.*?)<");
    r.comTel = Utf8ToGbk("电话：[^<]+");
    r.comFax = Utf8ToGbk("传真\r(.*?)<");
    r.comAddress = Utf8ToGbk("地址：  (.*?)<");
    r.pageCount = 12;
    r.cookie = "a=1; b=2";
    r.referer = true;
    r.encoding = 1;
    r.extra[0] = Utf8ToGbk("附加一^x");
    return r;
}

// Returns the line without its closing CR LF, because the formatted line has none. EXPECT is used
// since ASSERT cannot appear in a function that returns a value.
std::string FixtureLine() {
    std::string bytes = test::ReadFileBytes(test::FixturesDir() / "engines/category-engine.cpt");
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    bytes.resize(bytes.size() - 2);
    return bytes;
}

TEST(EngineFileLine, WritesTheFixtureByteForByte) {
    EXPECT_EQ(FormatEngineFileLine(FixtureRecord()), FixtureLine());
}

TEST(EngineFileLine, ReadsTheFixtureBackWithTheLoneCrAsLineCode) {
    const std::optional<EngineFileRecord> read = ParseEngineFileLine(FixtureLine());
    ASSERT_TRUE(read.has_value());
    EngineFileRecord expected = FixtureRecord();
    // The engine list expands "#13" to CR again when it loads the template.
    expected.comFax = Utf8ToGbk("传真#13(.*?)<");
    EXPECT_EQ(*read, expected);
}

// Outside the field templates a lone CR is not turned into a #13 code: x, CR, y reads back as x,
// CR LF, y.
TEST(EngineFileLine, LoneCrOutsideFieldTemplatesBecomesCrLf) {
    EngineFileRecord record;
    record.name = "a"s;
    record.listTemplate = "x\ry"s;
    record.listUrl = "u"s;
    const auto read = ParseEngineFileLine(FormatEngineFileLine(record));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->listTemplate, "x\r\ny");
}

TEST(EngineFileLine, ShortAndPartialLines) {
    EXPECT_FALSE(ParseEngineFileLine(""));
    EXPECT_FALSE(ParseEngineFileLine("name^list"));
    // A separator at the very end adds no empty field.
    EXPECT_FALSE(ParseEngineFileLine("name^list^"));

    // Three separators close an empty third field, which is enough: the list URL may be empty but
    // must be present.
    const auto minimal = ParseEngineFileLine("name^list^^");
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->listUrl, "");

    const auto three = ParseEngineFileLine("name^<a>\x14(ID)^http://h/");
    ASSERT_TRUE(three.has_value());
    EXPECT_EQ(three->listTemplate, "<a> (ID)");
    EXPECT_EQ(three->listUrl, "http://h/");
    EXPECT_EQ(three->comName, "");
    EXPECT_EQ(three->extra[5], "");
    EXPECT_EQ(three->pageCount, 1);
    EXPECT_EQ(three->encoding, 1);
    EXPECT_FALSE(three->referer);
    EXPECT_FALSE(three->pageNoReferer);
}

TEST(EngineFileLine, NumbersAndFlagsAsTheReaderTakesThem) {
    struct Case {
        std::string pageCount;
        std::string encoding;
        std::string flag;
        int expectedPages;
        int expectedEncoding;
        bool expectedFlag;
    };
    // A number is read from its leading digits, so 12abc gives 12; no digits, or a value too large
    // for int, gives 1, as does encoding -1. A flag is set by exactly "1", so "true" and " 1"
    // leave it off.
    const Case cases[] = {
        {"12abc", "2", "1", 12, 2, true}, {"", "", "0", 1, 1, false},
        {"x", "-1", "true", 1, 1, false}, {"99999999999", "3", " 1", 1, 3, false},
        {"7", "4", "1", 7, 4, true}, // recognised per page
    };
    for (const Case& c : cases) {
        std::string line = "n^l^u";
        // The line already holds fields 0 to 2. Each pass adds a separator first, so field is the
        // zero-based position: 14 is the page count, 18 and 26 the flags, 19 the encoding; the
        // others stay empty.
        for (std::size_t field = 3; field < kEngineFileFieldCount; ++field) {
            line += '^';
            if (field == 14) {
                line += c.pageCount;
            } else if (field == 19) {
                line += c.encoding;
            } else if (field == 18 || field == 26) {
                line += c.flag;
            }
        }
        const auto read = ParseEngineFileLine(line);
        ASSERT_TRUE(read.has_value()) << line;
        EXPECT_EQ(read->pageCount, c.expectedPages) << c.pageCount;
        EXPECT_EQ(read->encoding, c.expectedEncoding) << c.encoding;
        EXPECT_EQ(read->referer, c.expectedFlag) << c.flag;
        EXPECT_EQ(read->pageNoReferer, c.expectedFlag) << c.flag;
    }
}

TEST(EngineFileLine, TextInAnotherEncodingIsRefused) {
    // "中" in UTF-8 is three bytes: the last one is a GBK lead byte without trail.
    EXPECT_FALSE(ParseEngineFileLine("\xE4\xB8\xAD^l^u"));
    EXPECT_FALSE(ParseEngineFileLine("n^l^u\xFF"));
    // The s suffix keeps the embedded NUL bytes; a plain literal would be cut at the first one.
    EXPECT_FALSE(ParseEngineFileLine("n\0^\0l\0^\0u\0"s)) << "UTF-16";
    EXPECT_TRUE(ParseEngineFileLine(Utf8ToGbk("中^l^u")));
}

TEST(EngineFileLine, SplitsFileContentAtEveryKindOfLineBreak) {
    using Lines = std::vector<std::string_view>;
    // CR LF counts as one break, an empty line between breaks is kept, and a break at the end
    // starts no further line.
    EXPECT_EQ(SplitEngineFileLines("a\r\nb\nc\rd\r\n"), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitEngineFileLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SplitEngineFileLines("a\r"), (Lines{"a"}));
    EXPECT_TRUE(SplitEngineFileLines("").empty());
}

} // namespace
} // namespace corvane::engines
