#include "cli/TerminalText.h"
#include "templates/GbkCodec.h"

#include <gtest/gtest.h>

namespace corvane::cli {
namespace {

TEST(TerminalTextTest, ControlCharactersReachTheTerminalEscaped) {
    struct Case {
        std::string gbk;
        std::string field; // TerminalField
        std::string lines; // TerminalLines
    };
    const std::vector<Case> cases = {
        {Utf8ToGbk("甲公司 Ltd."), "甲公司 Ltd.", "甲公司 Ltd."},
        // Title change, screen clear, colour, bell, DEL.
        {"a\x1b]0;owned\x07"
         "b",
         "a\\x1b]0;owned\\x07b", "a\\x1b]0;owned\\x07b"},
        {"\x1b[2J\x1b[31mred\x7f", "\\x1b[2J\\x1b[31mred\\x7f", "\\x1b[2J\\x1b[31mred\\x7f"},
        // A field stays in its column; lines keep their breaks, and a lone CR
        // (which would overwrite the line) is escaped.
        {"a\tb\r\nc\rd\n", "a\\x09b\\x0d\\x0ac\\x0dd\\x0a", "a\tb\nc\\x0dd\n"},
        {std::string("n\0ul", 4), "n\\x00ul", "n\\x00ul"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerminalField(c.gbk), c.field) << c.field;
        EXPECT_EQ(TerminalLines(c.gbk), c.lines) << c.lines;
    }
}

} // namespace
} // namespace corvane::cli
