/*
 * Cuts an expression into tokens in one left-to-right pass, with pos_ as the cursor that the scan
 * methods share. A scan method notes where it started, moves pos_ past what it takes and then
 * calls Emit, which measures the token as the distance between the two, so pos_ must be final by
 * then. Blanks are dropped, and bytes that no rule takes are gathered into runs of their own.
 * Bytes are classified as unsigned values, so that those of GBK characters compare above ASCII.
 */
#include "expr/ExprTokenizer.h"

#include "expr/ExprParser.h"

#include <algorithm>
#include <array>

namespace corvane {
namespace {

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsNameChar(unsigned char c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '@';
}

// Lead bytes of the two-byte characters that may form names.
bool IsWideNameByte(unsigned char c) {
    // ScanWideName tests the lead byte alone and steps over the trail byte, which may lie below
    // 160 or look like ASCII.
    return c >= 160;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct OperatorSpelling {
    std::string_view text;
    ExprOp op;
};

// Two-character spellings first, so they win over their first character.
constexpr std::array kOperatorSpellings = {
    OperatorSpelling{":=", ExprOp::Assign},    OperatorSpelling{"==", ExprOp::Equal},
    OperatorSpelling{"!=", ExprOp::NotEqual},  OperatorSpelling{"<>", ExprOp::NotEqual},
    OperatorSpelling{"<=", ExprOp::LessEqual}, OperatorSpelling{">=", ExprOp::GreaterEqual},
    OperatorSpelling{"||", ExprOp::StrCat},    OperatorSpelling{"::", ExprOp::Qualify},
    OperatorSpelling{"+", ExprOp::Add},        OperatorSpelling{"-", ExprOp::Sub},
    OperatorSpelling{"*", ExprOp::Mul},        OperatorSpelling{"/", ExprOp::FDiv},
    OperatorSpelling{"\\", ExprOp::Div},       OperatorSpelling{"%", ExprOp::Mod},
    OperatorSpelling{"!", ExprOp::Not},        OperatorSpelling{"?", ExprOp::IfThen},
    OperatorSpelling{":", ExprOp::Colon},      OperatorSpelling{"<", ExprOp::Less},
    OperatorSpelling{"=", ExprOp::Equal},      OperatorSpelling{">", ExprOp::Greater},
    OperatorSpelling{"(", ExprOp::Group},      OperatorSpelling{")", ExprOp::CloseParen},
    OperatorSpelling{",", ExprOp::Comma},      OperatorSpelling{";", ExprOp::End},
    OperatorSpelling{"[", ExprOp::Index},      OperatorSpelling{"]", ExprOp::CloseBracket},
};

class Tokenizer {
public:
    Tokenizer(std::string_view text, const TNameTable<TExprWord>& words)
        : text_(text), words_(words) {}

    // Ends because each round moves pos_ on by at least one byte. The tokens are moved out, so an
    // object serves for one run.
    std::vector<ExprToken> Run() {
        while (pos_ < text_.size()) {
            if (IsBlank(At(pos_))) {
                ++pos_;
            } else if (!ScanKnownToken()) {
                ScanUnrecognisedRun();
            }
        }
        return std::move(tokens_);
    }

private:
    unsigned char At(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }
    bool StartsWith(std::string_view prefix) const {
        return text_.substr(pos_).starts_with(prefix);
    }

    // Tries every rule that recognises something at the current position.
    bool ScanKnownToken() {
        const unsigned char c = At(pos_);
        if (c == '"' || c == '\'' || c == '#') {
            ScanTextLiteral();
        } else if (StartsWith("/*")) {
            ScanComment("*/");
        } else if (StartsWith("//")) {
            ScanLineComment();
        } else if (c == '{') {
            ScanComment("}");
        } else if (IsAsciiLetter(c) || c == '_') {
            ScanLatinName();
        } else if (IsWideNameByte(c)) {
            ScanWideName();
        } else if (c == '$' || c == '.' || IsDigit(c)) {
            ScanNumber();
        } else {
            return ScanOperator();
        }
        return true;
    }

    // Runs once ScanKnownToken has failed at pos_, so the first byte is taken untested. In "~~+1"
    // the run is "~~" and ends where "+" can be recognised.
    void ScanUnrecognisedRun() {
        const std::size_t start = pos_;
        ++pos_;
        while (pos_ < text_.size() && !IsBlank(At(pos_)) && !StartsKnownToken()) {
            ++pos_;
        }
        Emit(TExprNodeKind::Unrecognised, start);
    }

    // True where ScanKnownToken would recognise something.
    bool StartsKnownToken() const {
        // Mirrors the tests of ScanKnownToken without consuming anything; a rule added there needs
        // its first character here, or a run would swallow its tokens. Comments need no entry, as
        // "{" is in the list and "/" is an operator spelling.
        const unsigned char c = At(pos_);
        if (std::string_view("\"'#{$._").find(static_cast<char>(c)) != std::string_view::npos ||
            IsAsciiLetter(c) || IsWideNameByte(c) || IsDigit(c)) {
            return true;
        }
        for (const OperatorSpelling& spelling : kOperatorSpellings) {
            if (StartsWith(spelling.text)) {
                return true;
            }
        }
        return false;
    }

    // Quoted parts and character codes that touch form one operand: 'ab'#67'd' decodes to abCd, 4
    // characters, while the token's length is the 10 written ones.
    void ScanTextLiteral() {
        const std::size_t start = pos_;
        std::string decoded;
        while (pos_ < text_.size()) {
            const unsigned char c = At(pos_);
            if (c == '"' || c == '\'') {
                if (pos_ + 1 == text_.size()) {
                    break; // a stray quote at the very end is dropped
                }
                ScanQuotedPart(decoded);
            } else if (c == '#') {
                decoded.push_back(ScanCharacterCode());
            } else {
                break;
            }
        }
        if (pos_ > start) {
            Emit(TExprNodeKind::Operand, start, TExprValueType::Text, std::move(decoded));
        }
        // When the only thing here is a quote that ends the text, nothing was consumed, and
        // without this step Run would never finish. In #65' the operand A is emitted first and the
        // next round drops the quote.
        pos_ = std::max(pos_, start + 1);
    }

    // A doubled quote stands for one, so 'it''s' gives it's; the other kind of quote is ordinary
    // text. An error names the opening quote's position, counted from 1.
    void ScanQuotedPart(std::string& decoded) {
        const std::size_t start = pos_;
        const char quote = text_[pos_++];
        while (pos_ < text_.size()) {
            if (text_[pos_] != quote) {
                decoded.push_back(text_[pos_++]);
            } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
                decoded.push_back(quote);
                pos_ += 2;
            } else {
                ++pos_;
                return;
            }
        }
        throw ExprError("unterminated text at position " + std::to_string(start + 1));
    }

    // "#65" or "#$41": one character, its code taken modulo 256.
    char ScanCharacterCode() {
        const std::size_t start = pos_++;
        const bool hex = pos_ < text_.size() && text_[pos_] == '$';
        pos_ += hex ? 1 : 0;
        const std::size_t digitsStart = pos_;
        unsigned code = 0;
        while (pos_ < text_.size() && (hex ? IsHexDigit(At(pos_)) : IsDigit(At(pos_)))) {
            const unsigned char d = At(pos_++);
            const unsigned digit = IsDigit(d) ? d - '0' : (d | 0x20) - 'a' + 10;
            // Reducing at every digit keeps the code from overflowing and gives the same result as
            // reducing once at the end: #321 goes 3, 32, 321 % 256 = 65, an A.
            code = (code * (hex ? 16 : 10) + digit) % 256;
        }
        if (pos_ == digitsStart) {
            throw ExprError("character code without digits at position " +
                            std::to_string(start + 1));
        }
        return static_cast<char>(code);
    }

    void ScanComment(std::string_view close) {
        const std::size_t start = pos_;
        const std::size_t end = text_.find(close, pos_ + 1);
        pos_ = end == std::string_view::npos ? text_.size() : end + close.size();
        Emit(TExprNodeKind::Comment, start);
    }

    void ScanLineComment() {
        const std::size_t start = pos_;
        const std::size_t end = text_.find_first_of("\r\n", pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end;
        Emit(TExprNodeKind::Comment, start);
    }

    void ScanLatinName() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && IsNameChar(At(pos_))) {
            ++pos_;
        }
        EmitName(start);
    }

    // Mixes both kinds of character once started by a wide one: 大ab is one name, whereas ab大 gives
    // two, since ScanLatinName stops at a wide byte.
    void ScanWideName() {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            if (IsWideNameByte(At(pos_))) {
                pos_ = std::min(pos_ + 2, text_.size());
            } else if (IsNameChar(At(pos_))) {
                ++pos_;
            } else {
                break;
            }
        }
        EmitName(start);
    }

    // Only operator words change kind; a function name such as now stays a Name token with its
    // spelling, like a variable.
    void EmitName(std::size_t start) {
        const std::string_view name = text_.substr(start, pos_ - start);
        const TExprWord* word = words_.Find(name);
        if (word != nullptr && !word->isFunction) {
            Emit(TExprNodeKind::Operator, start);
            tokens_.back().op = word->op;
        } else {
            Emit(TExprNodeKind::Name, start, TExprValueType::None, std::string(name));
        }
    }

    // Gathers characters without checking their form, so 1.2.3 is one token. A minus is taken only
    // right after an e: 1e-5 is one token, 1-5 three.
    void ScanNumber() {
        const std::size_t start = pos_;
        const bool hex = At(pos_++) == '$';
        while (pos_ < text_.size()) {
            const unsigned char c = At(pos_);
            if (hex ? IsHexDigit(c) : (IsDigit(c) || c == '#' || c == '$' || c == '.')) {
                ++pos_;
            } else if (!hex && c == 'e') {
                ++pos_;
                pos_ += pos_ < text_.size() && text_[pos_] == '-' ? 1 : 0;
            } else {
                break;
            }
        }
        const std::string_view number = text_.substr(start, pos_ - start);
        // Chosen by written length, not value: nine decimal digits reach 999999999 and fit 32
        // bits, while 0000000001 has ten and becomes LongInteger.
        TExprValueType type =
            number.size() <= 9 ? TExprValueType::Integer : TExprValueType::LongInteger;
        // In hexadecimal an e is a digit, so $1e must not turn into Float.
        if (!hex && number.find_first_of(".e") != std::string_view::npos) {
            type = TExprValueType::Float;
        }
        Emit(TExprNodeKind::Operand, start, type, std::string(number));
    }

    // The first match in table order wins. On failure pos_ is untouched, so ScanUnrecognisedRun
    // starts at the same byte.
    bool ScanOperator() {
        for (const OperatorSpelling& spelling : kOperatorSpellings) {
            if (StartsWith(spelling.text)) {
                const std::size_t start = pos_;
                pos_ += spelling.text.size();
                Emit(TExprNodeKind::Operator, start);
                tokens_.back().op = spelling.op;
                return true;
            }
        }
        return false;
    }

    void Emit(TExprNodeKind kind, std::size_t start, TExprValueType type = TExprValueType::None,
              std::string text = {}) {
        const std::size_t length = pos_ - start;
        if (length > kMaxTokenLength) {
            throw ExprError("token too long at position " + std::to_string(start + 1) +
                            " (at most " + std::to_string(kMaxTokenLength) + " characters)");
        }
        tokens_.push_back(ExprToken{kind, ExprOp::None, type, start + 1, length, std::move(text)});
    }

    std::string_view text_;
    const TNameTable<TExprWord>& words_;
    std::size_t pos_ = 0;
    std::vector<ExprToken> tokens_;
};

} // namespace

std::vector<ExprToken> TokenizeExpr(std::string_view text, const TNameTable<TExprWord>& words) {
    return Tokenizer(text, words).Run();
}

} // namespace corvane
