/*
 * Checks the text files written from company records, either one column per line or a line built
 * from a pattern with fields in angle brackets. The fixture fills a folder with three records, and
 * each test writes into a temporary directory and reads the file back as UTF-8. A record is listed
 * only if the chosen column, or the first field of the pattern, holds more than blanks.
 */
#include "tools/ContactLists.h"
#include "CompanyFolder.h"
#include "support/TempDir.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::tools {
namespace {

class ContactListsTest : public ::testing::Test {
protected:
    ContactListsTest() {
        // The records differ in their gaps: the second has a blank e-mail and a null telephone,
        // the third an empty name. Each of these columns therefore yields two lines.
        folder_.Add({{"name", "甲"}, {"email", "a@x.cn"}, {"tel", " 123"}, {"cs1", "附"}});
        folder_.Add(
            {{"name", "乙"}, {"email", "  "}, {"tel", results::test::CompanyFolder::kNull}});
        folder_.Add({{"name", ""}, {"email", "a@x.cn"}, {"tel", "456"}});
    }

    // The file's text in UTF-8, or "<none>" when no file was written.
    std::string Custom(const std::string& pattern) {
        // A run that selects nothing writes no file, so a file left by the previous case would be
        // read as its result.
        std::filesystem::remove(out_ / "list.txt");
        WriteCustomList(folder_.Cominfo(), {}, Utf8ToGbk(pattern), out_ / "list.txt", {});
        return Read();
    }

    std::string Read() {
        return std::filesystem::exists(out_ / "list.txt")
                   ? GbkToUtf8(corvane::test::ReadFileBytes(out_ / "list.txt"))
                   : "<none>";
    }

    results::test::CompanyFolder folder_;
    corvane::test::TempDir out_;
};

TEST_F(ContactListsTest, FieldListsKeepValuesAsStored) {
    EXPECT_EQ(WriteFieldList(folder_.Cominfo(), {}, ContactColumn(ContactList::Email),
                             out_ / "list.txt", {}),
              2);
    EXPECT_EQ(Read(), "a@x.cn\r\na@x.cn\r\n"); // duplicates kept
    WriteFieldList(folder_.Cominfo(), {}, ContactColumn(ContactList::Tel), out_ / "list.txt", {});
    // The leading blank survives: blanks matter when records are chosen, but the value itself is
    // not trimmed.
    EXPECT_EQ(Read(), " 123\r\n456\r\n");
    // A result without records writes no file at all.
    results::SqlCondition none;
    none.And("engineid = ?", {std::int64_t{99}});
    EXPECT_FALSE(WriteFieldList(folder_.Cominfo(), none, "fax", out_ / "none.txt", {}));
    EXPECT_FALSE(std::filesystem::exists(out_ / "none.txt"));
}

TEST_F(ContactListsTest, PatternsListByTheirFirstField) {
    struct Case {
        std::string pattern;
        std::string file;
    };
    // Later fields may be empty: the second record has no telephone, so its line ends after the
    // blank. Unknown names stay in the line as written.
    const std::vector<Case> cases = {
        {"<邮件地址>", "a@x.cn\r\na@x.cn\r\n"},
        {"<公司名称> <联系电话>", "甲  123\r\n乙 \r\n"},
        {"<name>:<cs1>;<nosuch>", "甲:附;<nosuch>\r\n乙:;<nosuch>\r\n"},
        {"<tel<name>>", "<none>"},
        {"<cs1>", "<none>"}, // not a field that chooses records
        {"<ax>", "<none>"},  // part of a field name is no field
        {"no fields", "<none>"},
        {"<<name>", "<none>"}, // the first field is "<name"
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Custom(c.pattern), c.file) << c.pattern;
    }
}

TEST_F(ContactListsTest, ValuesAreNotReadAsFields) {
    folder_.Cominfo().Exec("DELETE FROM cominfo");
    folder_.Add({{"name", "<tel>"}, {"tel", "1"}});
    // Inserted text must not be searched again, or the stored name would be replaced and the line
    // would read "1/1".
    EXPECT_EQ(Custom("<name>/<tel>"), "<tel>/1\r\n");
}

} // namespace
} // namespace corvane::tools
