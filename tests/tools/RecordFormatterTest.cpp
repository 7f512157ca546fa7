/*
 * Checks the formatting of telephone numbers and of Latin letters, first on single values and then
 * on stored records. FormatPhone finds the area code and number in a value and writes them in the
 * shape of a sample layout, and LowerLatin works on GBK bytes. RunFormatter applies both to the
 * chosen fields of the records in scope. The fixture's Run passes the request on with both
 * databases of the folder.
 */
#include "tools/RecordFormatter.h"
#include "CompanyFolder.h"
#include "templates/GbkCodec.h"
#include "tools/ToolsError.h"

#include <gtest/gtest.h>

namespace corvane::tools {
namespace {

using results::RecordScope;

TEST(FormatPhoneTest, NumbersTakeTheLayout) {
    struct Case {
        std::string value;
        std::string layout;
        std::string formatted;
    };
    // The layout decides the separators, the country prefix and whether the area code keeps its
    // leading zero: "755 12345678" gains a zero under 010-99996666, while 0755 loses it under
    // 86-10-99996666. Labels before the number and extensions after it are dropped. Without a
    // separator, 075512345678 is still split into 0755 and 12345678.
    const std::vector<Case> cases = {
        {"0755-12345678", "(010)99996666", "(0755)12345678"},
        {"010 1234567", "010-99996666", "010-1234567"},
        {"755 12345678", "010-99996666", "0755-12345678"},
        {"21 12345678", "86 10 99996666", "86 21 12345678"},
        {"电话:0755-12345678 转 801", "010-99996666", "0755-12345678"},
        {"075512345678", "+86-010-99996666", "+86-0755-12345678"},
        {"0755-12345678", "01099996666", "075512345678"},
        {"0755-12345678", "+86(010)99996666", "+86(0755)12345678"},
        {"0755-12345678", "086(010)99996666", "086(0755)12345678"},
        {"0755-12345678", "086-010-99996666", "086-0755-12345678"},
        {"0755-12345678", "86-10-99996666", "86-755-12345678"},
        {"0755-12345678", "010 99996666", "0755 12345678"},
        // Left alone: nothing recognisable, mobiles, no layout, no value.
        {"12345", "010-99996666", "12345"},
        {"13812345678", "010-99996666", "13812345678"},
        {"138 1234 5678", "010-99996666", "138 1234 5678"},
        {"+86 13812345678", "010-99996666", "+86 13812345678"},
        {"0755-12345678", "", "0755-12345678"},
        {"", "010-99996666", ""},
    };
    for (const Case& c : cases) {
        // Values are GBK as in the database, but the layouts are plain ASCII and need no
        // conversion.
        EXPECT_EQ(GbkToUtf8(FormatPhone(Utf8ToGbk(c.value), c.layout)), c.formatted)
            << c.value << " / " << c.layout;
    }
    EXPECT_EQ(PhoneLayouts().size(), 10u);
}

// Lowering byte by byte would turn that 0x41 into 0x61 and so make a different character.
TEST(FormatPhoneTest, LowerLatinLeavesChineseAlone) {
    // "丄" is 0x81 0x41 in GBK: its second byte is an ASCII "A".
    EXPECT_EQ(GbkToUtf8(LowerLatin(Utf8ToGbk("ABC@中国丄X.CN"))), "abc@中国丄x.cn");
}

class RecordFormatterTest : public ::testing::Test {
protected:
    FormatOutcome Run(const FormatRequest& request, const results::ProgressFn& progress = {}) {
        return RunFormatter(folder_.Main(), folder_.Cominfo(), request, progress);
    }

    results::test::CompanyFolder folder_;
};

TEST_F(RecordFormatterTest, OnlyChangedFieldsOfTheScopeAreWritten) {
    folder_.AddEngine(1, 0, 0);
    folder_.AddEngine(2, 0, 0);
    const std::int64_t a = folder_.Add({{"tel", "0755 12345678"},
                                        {"fax", "755-1234567"},
                                        {"email", "Sales@Corp.CN"},
                                        {"url", "WWW.X.CN"},
                                        {"engineid", "1"}});
    // This record already has the wanted form, and its NULL fax must stay NULL instead of becoming
    // an empty text.
    const std::int64_t done = folder_.Add({{"tel", "0755-12345678"},
                                           {"fax", results::test::CompanyFolder::kNull},
                                           {"email", "a@b.cn"},
                                           {"engineid", "1"}});
    const std::int64_t other = folder_.Add({{"tel", "0755 12345678"}, {"engineid", "2"}});

    FormatRequest request;
    request.telLayout = "010-99996666";
    request.faxLayout = "(010)99996666";
    request.lowerEmail = true;
    request.scope = RecordScope::Engine(1);
    const FormatOutcome outcome = Run(request);
    // Two records belong to engine 1 and were looked at, but only the first needed a change, so
    // updated is 1.
    EXPECT_EQ(outcome.records, 2);
    EXPECT_EQ(outcome.updated, 1);
    EXPECT_EQ(folder_.Value(a, "tel"), "0755-12345678");
    // The fax has its own layout, and the missing zero is added: 755-1234567 becomes
    // (0755)1234567.
    EXPECT_EQ(folder_.Value(a, "fax"), "(0755)1234567");
    EXPECT_EQ(folder_.Value(a, "email"), "sales@corp.cn");
    EXPECT_EQ(folder_.Value(a, "url"), "WWW.X.CN"); // not asked for
    EXPECT_EQ(folder_.Value(done, "fax"), "<null>");
    EXPECT_EQ(folder_.Value(other, "tel"), "0755 12345678");

    // Only e-mail chosen: telephones stay as they are.
    request = {};
    request.lowerEmail = true;
    // The addresses are in lower case since the first run, which leaves nothing to write.
    EXPECT_EQ(Run(request).updated, 0);
    EXPECT_EQ(folder_.Value(other, "tel"), "0755 12345678");
}

TEST_F(RecordFormatterTest, StoppedOrEmptyRunsChangeNothing) {
    folder_.AddMany(1, 10, "N");
    folder_.Cominfo().Exec("UPDATE cominfo SET url = 'HTTP://A.CN'");
    FormatRequest request;
    request.lowerUrl = true;
    EXPECT_THROW(
        Run(request, [](std::string_view, std::int64_t done, std::int64_t) { return done < 5; }),
        OperationStopped);
    EXPECT_EQ(folder_.Ids("url = 'HTTP://A.CN'").size(), 10u);

    try {
        // A request without any choice is refused with a message instead of passing as a run
        // without changes.
        Run({});
        ADD_FAILURE();
    } catch (const ToolsError& error) {
        EXPECT_STREQ(error.what(), "请至少选择一个格式化条件");
    }
}

} // namespace
} // namespace corvane::tools
