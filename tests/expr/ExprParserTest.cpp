/*
 * Feeds expressions to the evaluator and compares the printed result, so most tests are tables of
 * an expression and its expected text, run by one helper. Input that must fail is checked for
 * ExprError instead, including input that would use too much depth or memory. The last test works
 * with a parser object directly: the text is set, parsed into a node table, inspected there and
 * then evaluated.
 */
#include "expr/ExprParser.h"
#include "expr/ExprDateTime.h"

#include <gtest/gtest.h>

#include <regex>

namespace corvane {
namespace {

// The expected side is printed text, so an empty value and an empty string look the same here.
struct Case {
    std::string expression;
    std::string expected;
};

// An ExprError is caught for each case, so one failing expression is reported by its text and the
// remaining cases still run.
void ExpectResults(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(EvaluateToText(c.expression), c.expected) << c.expression;
        } catch (const ExprError& error) {
            ADD_FAILURE() << c.expression << " raised " << error.what();
        }
    }
}

// GBK spellings of the comparison words.
const std::string kGreater = "\xB4\xF3\xD3\xDA";                   // 大于
const std::string kLessEqual = "\xD0\xA1\xD3\xDA\xB5\xC8\xD3\xDA"; // 小于等于
const std::string kNotEqual = "\xB2\xBB\xB5\xC8\xD3\xDA";          // 不等于

// Operators of equal rank group from the left: 1-2-3 is (1-2)-3, or -4. The backslash divides
// whole numbers and cuts toward zero, so -7\2 is -3, and a remainder keeps the sign of the left
// operand. The word forms rank like the signs: 7 div 2 + 7 mod 4 + 5 fdiv 2 is 3 + 3 + 2.5.
TEST(ExprEvaluate, ArithmeticFollowsPrecedenceAndLeftAssociativity) {
    ExpectResults({
        {"(3-1)*20", "40"},
        {"1-2-3", "-4"},
        {"2+3*4", "14"},
        {"10/4", "2.5"},
        {"10/5", "2"},
        {"1/3", "0.333333333333333"},
        {"7\\2", "3"},
        {"-7\\2", "-3"},
        {"7%3", "1"},
        {"-7%3", "-1"},
        {"2*-3", "-6"},
        {"--3", "3"},
        {"+5", "5"},
        {"+(0-3)", "-3"},
        {"8-2*3", "2"},
        {"1 add 2 mul 3", "7"},
        {"7 div 2 + 7 mod 4 + 5 fdiv 2", "8.5"},
        {"minus 4 sub 1", "-5"},
    });
}

// Results move from 32 to 64 bits and then to floating point, which prints 15 significant digits.
// The lowest 64-bit number divided by -1 does not fit in 64 bits and would overflow in plain C++,
// hence its own cases. Hexadecimal input of 16 digits fills all 64 bits, so all F reads as -1.
TEST(ExprEvaluate, NumbersPromoteInsteadOfOverflowing) {
    ExpectResults({
        {"2147483647 + 1", "2147483648"},
        {"999999999 * 999999999", "999999998000000001"},
        {"9223372036854775807 + 1", "9.22337203685478E18"},
        {"-(-9223372036854775807 - 1)", "9.22337203685478E18"},
        {"(-9223372036854775807 - 1) \\ -1", "9.22337203685478E18"},
        {"(-9223372036854775807 - 1) % -1", "0"},
        {"99999999999999999999", "1E20"},
        {"$1F + $ff", "286"},
        {"$FFFFFFFFFFFFFFFF", "-1"},
        {"1e3", "1000"},
        {"1.5e-3", "0.0015"},
        {"0.1e-9", "1E-10"},
        {"1#2", ""},
        {"1.2.3", "0"},
    });
}

// Results are 1 or 0, not the operands. xor compares the numbers and not their truth: 2 xor 1 is 1
// although both are nonzero. Text compares by character code, so 'B' (66) is below 'a' (97), but
// against a number '10' is converted first.
TEST(ExprEvaluate, ComparisonsAndLogic) {
    ExpectResults({
        {"3 " + kGreater + " 2", "1"},
        {"2 " + kLessEqual + " 2", "1"},
        {"1 " + kNotEqual + " 1", "0"},
        {"1 <> 1", "0"},
        {"1 != 2", "1"},
        {"2 == 2.0", "1"},
        {"'10' = 10", "1"},
        {"'b' > 'a'", "1"},
        {"'B' < 'a'", "1"},
        {"3 and 0", "0"},
        {"2 or 4", "1"},
        {"0 or 0", "0"},
        {"2 xor 1", "1"},
        {"2 xor 2", "0"},
        {"not 0", "1"},
        {"!5", "0"},
        {"isnull nothing", "1"},
        {"isnull 0", "0"},
    });
}

// A missing branch gives an empty result, not an error. case takes condition:value pairs and the
// first nonzero condition wins, so case(0:1, 1:2, 3) gives 2; a last plain value is the default.
TEST(ExprEvaluate, ConditionalsAndCase) {
    ExpectResults({
        {"if(0, 1, 2)", "2"},
        {"if(0, 1)", ""},
        {"IF(1, 'yes')", "yes"},
        {"if(1)", ""},
        {"ifthen(3 > 2, 'a', 'b')", "a"},
        {"1 ? 7 : 8", "7"},
        {"0 ? 7 : 8", "8"},
        {"0 ? 7 , 8", "8"},
        {"1 ? 2+1, 8", "3"},
        {"0 ? 7", ""},
        {"case(0:1, 1:2, 3)", "2"},
        {"case(0:1, 9)", "9"},
        {"switch(0:1)", ""},
        {"x := 0; if(1, 5, x := 9); x", "0"}, // the branch not taken is never evaluated
    });
}

// #n appends the character with that code, reduced to one byte: 321 is 256 + 65 and gives A again.
// Plus joins two texts but adds as soon as one side is a number, so '5' + 1 is 6, while || joins
// even numbers. Unknown names and functions give an empty result.
TEST(ExprEvaluate, TextsLiteralsAndFunctions) {
    ExpectResults({
        {"'ab'#65", "abA"},
        {"'it''s'", "it's"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"#$41#66#321", "ABA"},
        {"'a'#13#10'b'", "a\r\nb"},
        {"'a' + 'b'", "ab"},
        {"'5' + 1", "6"},
        {"1 || 2", "12"},
        {"'p' strcat 2.5", "p2.5"},
        {"str(12)", "12"},
        {"str(12) + 1", "13"},
        {"int(2.7)", "2"},
        {"int(-2.7)", "-2"},
        {"frac(2.5)", "0.5"},
        {"frac()", ""},
        {"pi", "3.14159265358979"},
        {"abc", ""},
        {"abc(1, 2)", ""},
        {"tick >= 0", "1"},
        {"int(now - now)", "0"},
        {"now + 1 > now", "1"},
    });
}

// The lone x gives nothing although the cases before it assigned x. Names ignore case. Text is
// indexed from 1, and positions outside it, here 4 and 0, give nothing. [v] looks up the variable
// whose name v holds: v is 'x' and x is 7.
TEST(ExprEvaluate, VariablesLiveForOneEvaluation) {
    ExpectResults({
        {"x := 5", "5"},
        {"x := 5; x * 2", "10"},
        {"x", ""},
        {"x assign 3; X + 1", "4"},
        {"page.size := 3; PAGE.SIZE", "3"},
        {"a::b := 4; A :: B", "4"},
        {"'y' := 6; y", "6"},
        {"s := 'abc'; s[2] || s[4] || s[0]", "b"},
        {"v := 'x'; x := 7; [v]", "7"},
        {"\xB1\xE4\xC1\xBF := 2; \xB1\xE4\xC1\xBF * 3", "6"}, // 变量
    });
}

// The last value of a sequence is the result, and a trailing separator does not erase it. The word
// end separates like a semicolon. A stray quote or unknown signs after a complete expression are
// ignored.
TEST(ExprEvaluate, SeparatorsCommentsAndNoise) {
    ExpectResults({
        {"1;2;3", "3"},
        {"1;", "1"},
        {"", ""},
        {"  \t\r\n", ""},
        {"(1, 2)", "2"},
        {"()", ""},
        {"1 end 2", "2"},
        {"1 + /* two */ 2 // three", "3"},
        {"{note} 4", "4"},
        {"1 + 2'", "3"},
        {"1 + 2 &~ ", "3"},
    });
}

// Covers division by zero, text that is not a number, unbalanced brackets, missing operands and a
// product beyond the range of a double. The name of 300 characters and the 101 nested brackets
// exceed limits of the parser.
TEST(ExprEvaluate, ErrorsReachTheCaller) {
    const std::string longName(300, 'a');
    const std::string deep = std::string(101, '(') + "1" + std::string(101, ')');
    for (const std::string& expression : std::vector<std::string>{
             "1/0",
             "1\\0",
             "1%0",
             "1/0.0",
             "'a' * 2",
             "'' + 1",
             "(1+2",
             "1+2)",
             "(1]",
             "1 2",
             "*3",
             "1+",
             "f(1,)",
             "f(,1)",
             "[1",
             "a[]",
             "a[1,2]",
             "'abc",
             "#",
             "x ::",
             "1 :: 2",
             "'' := 1",
             "f(1;2)",
             "1e300 * 1e300 \\ 1",
             longName,
             deep,
             "3" + kLessEqual + "2"}) { // "小于等于2" reads as one name after an operand
        EXPECT_THROW(EvaluateToText(expression), ExprError) << expression;
    }
    // The counterpart to the 101 levels above: 40 levels must still work, so the depth limit may
    // not drop below that.
    const std::string nested = std::string(40, '(') + "1" + std::string(40, ')');
    EXPECT_EQ(EvaluateToText(nested), "1");
}

TEST(ExprEvaluate, ResourceHungryInputStopsWithAnError) {
    // A left-leaning tree as deep as its length.
    std::string chain = "1";
    // Plus and minus alternate because a run of one operator is collected into a single node,
    // which would keep the tree flat.
    for (int i = 0; i < 3000; ++i) {
        chain += i % 2 == 0 ? "+1" : "-1";
    }
    EXPECT_THROW(EvaluateToText(chain), ExprError);
    // The first 401 characters are the leading 1 and 200 terms, 100 of each sign, so they cancel
    // out and leave 1.
    EXPECT_EQ(EvaluateToText(chain.substr(0, 401)), "1");
    // A text that doubles with every step.
    std::string doubling = "s := '" + std::string(200, 'a') + "'";
    // Twenty doublings of 200 characters would come to about 210 million, so the evaluator has to
    // stop with an error on the way.
    for (int i = 0; i < 20; ++i) {
        doubling += "; s := s || s";
    }
    EXPECT_THROW(EvaluateToText(doubling), ExprError);
}

TEST(ExprEvaluate, DateTimesPrintAsDateAndTime) {
    const std::string now = EvaluateToText("now");
    EXPECT_TRUE(std::regex_match(now, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << now;
    // The number counts days from 1899-12-30, and its fraction is the time of day, so .5 is noon.
    EXPECT_EQ(FormatDateTime(0), "1899-12-30 00:00:00");
    EXPECT_EQ(FormatDateTime(45000.5), "2023-03-15 12:00:00");
    // This is less than a millisecond before midnight. Rounding to whole seconds must carry into
    // the date and not print 24:00:00.
    EXPECT_EQ(FormatDateTime(45000.99999999), "2023-03-16 00:00:00");
    EXPECT_THROW(EvaluateToText("now + 1e300"), ExprError);
}

TEST(ExprEvaluate, FunctionsSeeAtMost201Arguments) {
    // Builds case(1,2,...,250) from plain values, of which the last one seen is returned. The
    // answer 201 shows that the arguments after it are dropped without an error.
    std::string call = "case(";
    for (int i = 1; i <= 250; ++i) {
        call += std::to_string(i) + (i < 250 ? "," : ")");
    }
    EXPECT_EQ(EvaluateToText(call), "201");
}

TEST(ExprParser, ChainsCollectIntoOneNodeAndCommentsAreDropped) {
    TExprParser parser;
    parser.SetText("1 - 2 /* c */ - 3");
    EXPECT_EQ(parser.Parse(), 5); // root, Sub, three literals
    const TExprNodes& nodes = parser.Nodes();
    EXPECT_EQ(nodes[0].op, ExprOp::Group);
    const TExprNode& sub = nodes[static_cast<std::size_t>(nodes[0].firstChild)];
    EXPECT_EQ(sub.op, ExprOp::Sub);
    std::vector<std::string> operands;
    // Index 0 is the root, which is nobody's sibling, so a link that is not positive ends the
    // list.
    for (int child = sub.firstChild; child > 0;
         child = nodes[static_cast<std::size_t>(child)].nextSibling) {
        operands.push_back(nodes[static_cast<std::size_t>(child)].text);
    }
    EXPECT_EQ(operands, (std::vector<std::string>{"1", "2", "3"}));
    // std::get throws if the variant holds another type, so this also checks that a small result
    // stays a 32-bit integer.
    EXPECT_EQ(std::get<std::int32_t>(parser.Evaluate()), -4);

    // Reusing the parser must discard the earlier nodes: a text with only a comment leaves the
    // root alone, and evaluating it gives the empty value.
    parser.SetText("// nothing");
    EXPECT_EQ(parser.Parse(), 1);
    EXPECT_TRUE(std::holds_alternative<ExprEmpty>(parser.Evaluate()));
}

} // namespace
} // namespace corvane
