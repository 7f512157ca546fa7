#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// "企业" in GBK is C6 F3 D2 B5.
const std::string kQiYeGbk = "\xC6\xF3\xD2\xB5";

TEST(GbkCodec, RoundTripsChineseAndAscii) {
    EXPECT_EQ(Utf8ToGbk("企业 ABC"), kQiYeGbk + " ABC");
    EXPECT_EQ(GbkToUtf8(kQiYeGbk + " ABC"), "企业 ABC");
}

TEST(GbkCodec, UnmappableAndMalformedBecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string gbk;
    };
    const Case cases[] = {
        {"a\xF0\x9F\x98\x80"
         "b",
         "a?b"}, // emoji has no GBK form
        {"a\xFF"
         "b",
         "a?b"},              // not UTF-8 at all
        {"a\xE4\xBC", "a??"}, // each byte of a truncated sequence
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    }
    EXPECT_EQ(GbkToUtf8("x\xC6"), "x?");
}

TEST(GbkCodec, TruncateNeverSplitsADoubleByteCharacter) {
    const std::string six = kQiYeGbk + kQiYeGbk + kQiYeGbk; // 6 characters, 12 bytes
    EXPECT_EQ(GbkTruncate(six, 10), six.substr(0, 10));
    EXPECT_EQ(GbkTruncate(six, 11), six.substr(0, 10));
    EXPECT_EQ(GbkTruncate("a" + kQiYeGbk, 2), "a");
    EXPECT_EQ(GbkTruncate("abcdefghijkl", 10), "abcdefghij");
    EXPECT_EQ(GbkTruncate("abc", 10), "abc");
}

TEST(GbkCodec, FindSkipsMatchesInsideDoubleByteCharacters) {
    // 0xB5 0x5E is one character whose second byte is "^".
    const std::string text = "\xB5\x5E"
                             "a^b";
    EXPECT_EQ(GbkFind(text, "^"), 3u);
    EXPECT_EQ(GbkFind(text, "^", 4), std::string::npos);
    EXPECT_EQ(GbkFind("abc", ""), 0u);
}

} // namespace
} // namespace corvane
