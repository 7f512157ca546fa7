/*
 * Throws random text at the expression evaluator and checks how each evaluation ends, not what it
 * yields. Three tests build the input: loose fragments glued together, expressions grown from a
 * small grammar and then damaged, and long runs of opening pieces. They all hand it to one checker
 * that accepts a normal return or an ExprError. The seeds are fixed, so a failure comes back on
 * the next run with the same build.
 */
#include "expr/ExprParser.h"

#include <gtest/gtest.h>

#include <random>

namespace corvane {
namespace {

// Fragments that exercise every tokenizer rule, including broken ones.
const std::vector<std::string> kFragments = {
    "1",        "0",           "2.5",
    "$1F",      "99999999999", "1e-",
    "e",        "'a'",         "'",
    "\"",       "#65",         "#",
    "x",        "y",           "page.size",
    "if",       "case",        "str",
    "int",      "frac",        "pi",
    "now",      "tick",        "+",
    "-",        "*",           "/",
    "\\",       "%",           "!",
    "?",        ":",           "<",
    ">",        "=",           "<>",
    ":=",       "||",          "::",
    "(",        ")",           ",",
    ";",        "[",           "]",
    "and",      "or",          "xor",
    "not",      "isnull",      "\xB4\xF3\xD3\xDA",
    "\xB1\xE4", "{c}",         "/*",
    "*/",       "//",          " ",
    "@",        "&",           "\xFF",
    "\x81",
};

// Returns normally or throws ExprError; anything else fails the test.
void EvaluateExpectingNoSurprise(const std::string& expression) {
    // The ExprError handler stands first so that such an error is accepted even if its type
    // derives from std::exception. The failure below is non-fatal, so the remaining inputs still
    // run.
    try {
        EvaluateToText(expression);
    } catch (const ExprError&) {
    } catch (const std::exception& error) {
        ADD_FAILURE() << "'" << expression << "' raised " << error.what();
    }
}

TEST(ExprRandomInput, NeverCrashesOrRaisesAnythingButExprError) {
    std::mt19937 random(4101);
    std::uniform_int_distribution<std::size_t> pick(0, kFragments.size() - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (int i = 0; i < 5000; ++i) {
        std::string expression;
        // The length is drawn once, giving 1 to 40 fragments and never an empty text. Neighbours
        // can fuse into tokens the table lacks: "<" followed by "=" reads as "<=".
        for (int n = length(random); n > 0; --n) {
            expression += kFragments[pick(random)];
        }
        EvaluateExpectingNoSurprise(expression);
    }
}

// Well-formed expressions built from random trees, so evaluation is reached.
class ExpressionGenerator {
public:
    explicit ExpressionGenerator(unsigned seed) : random_(seed) {}

    // Pieces are appended one statement at a time so the random draws happen in
    // the same order whatever the compiler.
    std::string Next(int depth) {
        // At depth 0 no number is drawn; above it, one call in four ends early with an operand.
        // Depth strictly falls, so Next(6) writes at most 2^6 = 64 operands.
        if (depth == 0 || Roll(4) == 0) {
            return Pick(kOperands);
        }
        std::string text;
        switch (Roll(4)) {
        case 0:
            text += Pick(kPrefixes);
            text += Next(depth - 1);
            break;
        case 1:
            // Two arguments are written whichever name is drawn. The infix "," can add more: "if("
            // with "x , 7" and "1" becomes "if(x , 7, 1)".
            text += Pick(kFunctions);
            text += "(";
            text += Next(depth - 1);
            text += ", ";
            text += Next(depth - 1);
            text += ")";
            break;
        case 2:
            text += "(";
            text += Next(depth - 1);
            text += ")";
            break;
        default:
            text += Next(depth - 1);
            // The spaces keep word operators apart from their operands, as in "x and 7" rather
            // than "xand7".
            text += " ";
            text += Pick(kInfixes);
            text += " ";
            text += Next(depth - 1);
            break;
        }
        return text;
    }

    // Drops or inserts one fragment somewhere.
    std::string Mutate(std::string text) {
        // The end position is included. There erase removes nothing and insert appends; one
        // position further, both would throw.
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, text.size())(random_);
        if (Roll(2) == 0) {
            // A single byte goes, so "1e308" may turn into "1e30".
            return text.erase(at, 1);
        }
        return text.insert(at, Pick(kFragments));
    }

private:
    int Roll(int sides) { return std::uniform_int_distribution<int>(0, sides - 1)(random_); }
    // The list must not be empty, as size() - 1 would wrap round to a huge index.
    std::string Pick(const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)];
    }

    // Includes the largest 32-bit and 64-bit signed integers, so that one more operator can
    // overflow. The names x and s have values only because the test assigns them ahead of the
    // generated text.
    const std::vector<std::string> kOperands = {
        "0",    "1", "7",    "2.5", "-3",  "2147483647", "9223372036854775807", "$FF", "'12'",
        "'ab'", "x", "s[1]", "pi",  "now", "1e308"};
    const std::vector<std::string> kPrefixes = {"-", "+", "not ", "isnull ", "!", "x := "};
    const std::vector<std::string> kFunctions = {"if", "case", "str", "int", "frac", "f"};
    const std::vector<std::string> kInfixes = {"+",   "-", "*",  "/",  "\\", "%", "||", "and", "or",
                                               "xor", ">", "<=", "<>", "=",  "?", ":",  ","};
    std::mt19937 random_;
};

TEST(ExprRandomInput, WellFormedAndMutatedExpressionsEvaluateOrRaiseExprError) {
    ExpressionGenerator generator(2026);
    for (int i = 0; i < 3000; ++i) {
        const std::string expression = "s := 'abc'; x := 3; " + generator.Next(6);
        EvaluateExpectingNoSurprise(expression);
        // Mutate works on its own copy, and its cut or insertion may also land in the leading
        // assignments.
        EvaluateExpectingNoSurprise(generator.Mutate(expression));
    }
}

TEST(ExprRandomInput, DeepAndLongInputsStayBounded) {
    std::mt19937 random(77);
    std::uniform_int_distribution<int> coin(0, 3);
    for (int i = 0; i < 200; ++i) {
        std::string expression;
        for (int n = 0; n < 400; ++n) {
            const int c = coin(random);
            // Four equally likely pieces, so about 100 of the 400 are "(". The first evaluation
            // leaves them open; the second appends 300 ")", normally far more than needed, while
            // each "[" stays unclosed.
            expression += c == 0 ? "(" : c == 1 ? "-" : c == 2 ? "1+" : "[";
        }
        expression += "1";
        EvaluateExpectingNoSurprise(expression);
        EvaluateExpectingNoSurprise(expression + std::string(300, ')'));
    }
}

} // namespace
} // namespace corvane
