/*
 * Fixes how RegexScan treats template expressions: its matching settings, the step after an empty
 * match, the groups that can be read, and the errors for bad or runaway patterns. A scan is built
 * from pattern and subject, then Next is called until it returns false, with Group read after each
 * successful call. The last test repeats this with many patterns and from several threads.
 */
#include "templates/Regex.h"

#include "GbkText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace corvane {
namespace {

using test::G;

// Values are copied into strings before Next moves the scan on. Group 1 is the default because
// templates keep their value there; 0 asks for the whole match.
std::vector<std::string> AllGroups(std::string_view pattern, std::string_view subject,
                                   std::size_t group = 1) {
    std::vector<std::string> values;
    RegexScan scan(pattern, subject);
    while (scan.Next()) {
        values.emplace_back(scan.Group(group));
    }
    return values;
}

// An empty groups list means that nothing matched, which is different from a list holding one
// empty string.
struct SettingCase {
    std::string pattern;
    std::string subject;
    std::vector<std::string> groups;
};

TEST(RegexTest, TemplateSettings) {
    const std::vector<SettingCase> cases = {
        {"a(.)b", "a\nb", {"\n"}},     // "." crosses line breaks
        {"(abc)", "ABC", {}},          // case matters
        {"(?i)(abc)", "ABC", {"ABC"}}, // unless the template says otherwise
        {"^(x)", "a\nx", {}},          // "^" only at the start of the text
        {"(x)$", "x\n", {}},           // "$" only at the very end
        {"(x)$", "ax", {"x"}},
        {"(\\w+)", G("企业abc_1"), {"abc_1"}},        // ASCII word characters
        {"<b>(.)</b>", "<b>" + G("企") + "</b>", {}}, // "." is one byte
        {"<b>(..)</b>", "<b>" + G("企") + "</b>", {G("企")}},
        {G("电话：(\\S+)"), G("电话：0571-1 传真：2"), {"0571-1"}},
        {"<b>(.*?)</b>", "<b>1</b><b>2</b>", {"1", "2"}},
        {"<b>(.*)</b>", "<b>1</b><b>2</b>", {"1</b><b>2"}},
    };
    for (const SettingCase& c : cases) {
        EXPECT_EQ(AllGroups(c.pattern, c.subject), c.groups) << c.pattern;
    }
}

TEST(RegexTest, EmptyMatchesMoveOnOneByte) {
    // An empty match at "a" (offset 0), "xx" at 1, an empty match before "b" (3) and one at the
    // end (4). Without the one-byte step the scan would stay at offset 0 for good.
    EXPECT_EQ(AllGroups("x*", "axxb", 0), (std::vector<std::string>{"", "xx", "", ""}));
    EXPECT_EQ(AllGroups("()", "", 0), (std::vector<std::string>{""}));
}

TEST(RegexTest, GroupsThatDidNotTakePartAreEmpty) {
    RegexScan scan("(a)|(b)", "b");
    ASSERT_TRUE(scan.Next());
    EXPECT_EQ(scan.Group(0), "b");
    EXPECT_EQ(scan.Group(1), "");
    EXPECT_EQ(scan.Group(2), "b");
    // Group 3 does not exist in the pattern and reads as empty, just like group 1, which took no
    // part.
    EXPECT_EQ(scan.Group(3), "");
    EXPECT_FALSE(scan.Next());
    // After a failed Next the previous match is gone, so old values cannot be read by mistake.
    EXPECT_EQ(scan.Group(0), "");
}

TEST(RegexTest, GroupFourteenIsReachableEvenWithMoreGroups) {
    std::string pattern;
    std::string subject;
    for (char c = 'a'; c <= 'p'; ++c) { // 16 groups
        pattern += std::string("(") + c + ")";
        subject += c;
    }
    RegexScan scan(pattern, subject);
    ASSERT_TRUE(scan.Next());
    EXPECT_EQ(scan.Group(14), "n");
    // Group 15 did match "o", but 14 is the highest group that can be read.
    EXPECT_EQ(scan.Group(15), "");
}

TEST(RegexTest, BadPatternThrowsWithOffset) {
    try {
        RegexScan scan("ab(c", "abc");
        FAIL() << "no error";
    } catch (const RegexError& error) {
        // The pattern is four bytes long, so offset 4 is its end, where the closing bracket is
        // missed.
        EXPECT_NE(std::string(error.what()).find("offset 4"), std::string::npos) << error.what();
    }
}

TEST(RegexTest, RunawayBacktrackingIsAnError) {
    const std::string subject = std::string(40, 'a') + "b";
    RegexScan scan("(a+)+$", subject);
    // The pattern compiles, so the error comes from Next and not from the constructor. The final
    // "b" rules out a match, and 40 letters can be split into runs in 2^39 ways.
    EXPECT_THROW(scan.Next(), RegexError);
}

TEST(RegexTest, CacheEvictionAndThreadsKeepResultsRight) {
    // More distinct patterns than the cache holds, then the first ones again.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) {
            const std::string pattern = "id=(" + std::to_string(i) + ")";
            ASSERT_TRUE(RegexFound(pattern, "x id=" + std::to_string(i) + " y")) << i;
        }
    }
    std::vector<std::thread> threads;
    // Sized before the threads start and not resized later: each thread writes only its own slot,
    // so no lock is needed.
    std::vector<std::vector<std::string>> results(4);
    for (std::size_t t = 0; t < results.size(); ++t) {
        threads.emplace_back([&results, t] {
            for (int i = 0; i < 200; ++i) {
                results[t] = AllGroups("<li>(\\d+)</li>", "<li>1</li><li>22</li>");
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_EQ(result, (std::vector<std::string>{"1", "22"}));
    }
}

} // namespace
} // namespace corvane
