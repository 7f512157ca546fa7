/*
 * Checks percent-decoding and query parameter lookup against fixed strings, covering well-formed
 * escapes as well as malformed, empty and missing input.
 */
#include "practice/QueryString.h"

#include <gtest/gtest.h>

namespace corvane::practice {
namespace {

TEST(QueryStringTest, PercentDecodeTurnsEscapesIntoBytesAndLeavesMalformedOnesAlone) {
    const std::pair<std::string, std::string> cases[] = {
        {"a%20b+c", "a b c"},
        {"%bb%fa%B4%B2", "\xbb\xfa\xb4\xb2"}, // GBK bytes as the search form sends them
        {"%zz%4", "%zz%4"},
        {"100%", "100%"},
        {"", ""},
    };
    for (const auto& [encoded, decoded] : cases) {
        EXPECT_EQ(PercentDecode(encoded), decoded) << encoded;
    }
}

// keyx stands before key, so a lookup that matched only the start of a name would return 1 here. A
// parameter without a value and a missing one both give empty text, so a caller cannot tell them
// apart.
TEST(QueryStringTest, QueryValueFindsTheNamedParameterOnly) {
    const std::string query = "keyx=1&key=%bb%fa&page=2&empty=&bare";
    EXPECT_EQ(QueryValue(query, "key"), "\xbb\xfa");
    EXPECT_EQ(QueryValue(query, "page"), "2");
    EXPECT_EQ(QueryValue(query, "empty"), "");
    EXPECT_EQ(QueryValue(query, "bare"), "");
    EXPECT_EQ(QueryValue(query, "missing"), "");
    EXPECT_EQ(QueryValue("", "key"), "");
}

} // namespace
} // namespace corvane::practice
