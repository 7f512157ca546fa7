/*
 * Turns the token list into a flat node list whose nodes refer to each other by index. Two stacks
 * drive the work: one holds finished operands, the other holds operators still waiting for their
 * right side and brackets still open. A new operator first reduces waiting ones that bind at least
 * as tightly, and a separator or closing bracket reduces everything back to the innermost opening.
 * What may come next is tracked alongside, which is how missing operands and operators are
 * noticed. The root group sits at the bottom of the operator stack throughout, so a search for an
 * opening always succeeds.
 */
#include "expr/ExprNodeBuilder.h"

#include "expr/ExprParser.h"

#include <bit>
#include <charconv>

namespace corvane {
namespace {

// from_chars stops quietly at the first character it cannot use, so success also requires that the
// end was reached: "12x" fails although 12 was read. Numbers out of range for Integer fail as
// well.
template <typename Integer> bool ParseWhole(std::string_view text, Integer& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The same whole-text rule for floating point. A number outside the range of double, such as
// "1e999", counts as unreadable.
bool ParseWholeFloat(std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseLiteralInteger(std::string_view text, std::int64_t& value) {
    if (text.starts_with('$')) {
        // Read as unsigned so that all 64 bits can be written in hexadecimal. A lone "$" or a
        // number above 64 bits fails.
        std::uint64_t bits = 0;
        if (!ParseWhole(text.substr(1), bits, 16)) {
            return false;
        }
        value = std::bit_cast<std::int64_t>(bits); // "$FFFFFFFFFFFFFFFF" is -1
        return true;
    }
    return ParseWhole(text, value);
}

// Type 3 -> 32 or 64-bit integer, empty when no integer at all; type 4 ->
// 64-bit integer, floating point when too large for 64 bits, 0 when
// unreadable; type 5 -> floating point, 0 when unreadable.
ExprValue LiteralValue(const ExprToken& token) {
    std::int64_t integer = 0;
    double real = 0;
    switch (token.valueType) {
    case TExprValueType::Integer:
        return ParseLiteralInteger(token.text, integer) ? MakeInteger(integer) : ExprValue{};
    case TExprValueType::LongInteger:
        if (ParseLiteralInteger(token.text, integer)) {
            return integer;
        }
        // Only plain decimal digits may become floating point: 9223372036854775808, one above the
        // largest 64-bit integer, does, while a "$" literal that is too long falls through to 0.
        if (token.text.find_first_not_of("0123456789") == std::string::npos &&
            ParseWholeFloat(token.text, real)) {
            return real;
        }
        return std::int64_t{0};
    case TExprValueType::Float:
        return ParseWholeFloat(token.text, real) ? real : 0.0;
    case TExprValueType::Text:
        return token.text;
    default:
        return ExprEmpty{};
    }
}

std::string Where(const ExprToken* token) {
    return token == nullptr ? std::string("at the end")
                            : "at position " + std::to_string(token->start);
}

// One use, one parse: the constructor filters the tokens and Run does the rest. It keeps pointers
// into the token vector and a view of the text, so both must outlive it.
class NodeBuilder {
public:
    NodeBuilder(std::string_view text, const std::vector<ExprToken>& tokens, TExprNodes& nodes)
        : text_(text), nodes_(nodes) {
        for (const ExprToken& token : tokens) {
            if (token.kind != TExprNodeKind::Comment && token.kind != TExprNodeKind::Unrecognised) {
                tokens_.push_back(&token);
            }
        }
    }

    void Run() {
        nodes_.clear();
        // Must be the first node made, so that the root gets index 0.
        const int root = NewNode(TExprNodeKind::Operator, ExprOp::Group, 1, text_.size());
        PushOperator(Pending{ExprOp::Group, root, 0, nullptr});
        while (next_ < tokens_.size()) {
            Handle(*tokens_[next_++]);
        }
        // After an operator the top entry still lacks its right operand, and reducing it would
        // throw a plain "missing operand" before an unclosed bracket could be reported with its
        // position.
        if (expect_ == Expect::AfterOperand) {
            ReduceToOpening();
        }
        const Pending& open = InnermostOpening();
        // Any opening other than the bottom entry is a bracket that was never closed.
        if (&open != &operators_.front()) {
            throw ExprError(std::string("missing '") +
                            (open.op == ExprOp::Group || open.op == ExprOp::Call ? ")" : "]") +
                            "' for the bracket " + Where(open.token));
        }
        // The end of the text acts like a final ";", which attaches the last expression to the
        // root. Empty text, or text ending in ";", adds nothing.
        Separate(Separator::Semicolon, nullptr);
    }

private:
    // Start follows an opening or a separator, where an operand may be absent; AfterOperator
    // demands one; AfterOperand allows only an operator, a separator or a closing bracket.
    enum class Expect { Start, AfterOperator, AfterOperand };
    enum class Separator { None, Comma, Semicolon };

    // An entry of the operator stack. operandBase is the operand count at the time of the push;
    // for an opening it marks where the bracket's own operands begin. token is null for the root
    // only.
    struct Pending {
        ExprOp op;
        int node; // the node of an opening operator, else -1
        std::size_t operandBase;
        const ExprToken* token;
        Separator lastSeparator = Separator::None;
    };

    void Handle(const ExprToken& token) {
        switch (token.kind) {
        case TExprNodeKind::Operand:
            AddOperand(NewLiteralNode(token), token);
            break;
        case TExprNodeKind::Name:
            HandleName(token);
            break;
        default:
            HandleOperator(token);
            break;
        }
    }

    // Run has already moved next_ past the token being handled, so Peek(0) is the one after it.
    const ExprToken* Peek(std::size_t ahead) const {
        return next_ + ahead < tokens_.size() ? tokens_[next_ + ahead] : nullptr;
    }

    bool PeekIsOperator(std::size_t ahead, ExprOp op) const {
        const ExprToken* token = Peek(ahead);
        return token != nullptr && token->kind == TExprNodeKind::Operator && token->op == op;
    }

    void HandleName(const ExprToken& token) {
        std::string name = token.text;
        std::size_t end = token.start + token.length;
        // Joins "a::b::c" into one name, two tokens per round, and moves end along so the node's
        // length covers all the parts.
        while (PeekIsOperator(0, ExprOp::Qualify)) {
            const ExprToken* part = Peek(1);
            if (part == nullptr || part->kind != TExprNodeKind::Name) {
                throw ExprError("'::' must be followed by a name " + Where(Peek(0)));
            }
            name += "::" + part->text;
            end = part->start + part->length;
            next_ += 2;
        }
        // A bracket right after a name belongs to it and is consumed here, so HandleOperator only
        // meets "(" as a group and "[" as an indirection.
        if (PeekIsOperator(0, ExprOp::Group) || PeekIsOperator(0, ExprOp::Index)) {
            const ExprOp op = Peek(0)->op == ExprOp::Group ? ExprOp::Call : ExprOp::Index;
            ++next_;
            OpenBracket(op, token, std::move(name));
            return;
        }
        const int node =
            NewNode(TExprNodeKind::Operand, ExprOp::None, token.start, end - token.start);
        nodes_[node].valueType = TExprValueType::NameRef;
        nodes_[node].text = std::move(name);
        AddOperand(node, token);
    }

    void HandleOperator(const ExprToken& token) {
        ExprOp op = token.op;
        switch (op) {
        case ExprOp::Group:
            OpenBracket(ExprOp::Group, token, {});
            return;
        case ExprOp::Index:
            OpenBracket(ExprOp::Indirect, token, {}); // "[" not after a name
            return;
        case ExprOp::CloseParen:
        case ExprOp::CloseBracket:
            Close(token);
            return;
        case ExprOp::Comma:
            if (CommaMeansColon()) {
                Binary(ExprOp::Colon, token);
            } else {
                Separate(Separator::Comma, &token);
            }
            return;
        case ExprOp::End:
            Separate(Separator::Semicolon, &token);
            return;
        case ExprOp::Qualify:
            throw ExprError("'::' must join two names " + Where(&token));
        default:
            break;
        }
        // Without an operand on the left a sign is a prefix: in "1 - -2" the first is Sub and the
        // second Minus.
        if (expect_ != Expect::AfterOperand && (op == ExprOp::Add || op == ExprOp::Sub)) {
            op = op == ExprOp::Add ? ExprOp::Plus : ExprOp::Minus;
        }
        if (IsPrefixOperator(op)) {
            RequireOperandPosition(token);
            // Pushed without reducing anything: in "2 * -3" the "*" has no right operand yet and
            // must wait below the sign.
            PushOperator(Pending{op, -1, operands_.size(), &token});
            expect_ = Expect::AfterOperator;
        } else {
            Binary(op, token);
        }
    }

    void Binary(ExprOp op, const ExprToken& token) {
        if (expect_ != Expect::AfterOperand) {
            throw ExprError("missing operand before '" + SourceOf(token) + "' " + Where(&token));
        }
        // Equal priority reduces too, which makes operators group to the left. In "1 + 2 * 3 - 4"
        // the "-" (100) first reduces "*" (200), then "+" (100), and then waits for the 4.
        // Openings have high priorities of their own, so they need the explicit stop.
        while (!IsOpeningOperator(operators_.back().op) &&
               OperatorPriority(operators_.back().op) >= OperatorPriority(op)) {
            ReduceTop();
        }
        PushOperator(Pending{op, -1, operands_.size(), &token});
        expect_ = Expect::AfterOperator;
    }

    // A "," while "?" waits for its alternatives separates them, like ":".
    bool CommaMeansColon() const {
        // The nearest "?", colon or opening decides. In "f(c ? 1, 2, 3)" the first comma finds "?"
        // and becomes a colon; the second finds that colon and separates arguments.
        for (auto it = operators_.rbegin(); it != operators_.rend(); ++it) {
            if (it->op == ExprOp::IfThen) {
                return true;
            }
            if (it->op == ExprOp::Colon || IsOpeningOperator(it->op)) {
                return false;
            }
        }
        return false;
    }

    // The node is made at the opening, before its contents, so that members can be attached to it
    // one by one as separators are met. token is the name for a call or index, otherwise the
    // bracket.
    void OpenBracket(ExprOp op, const ExprToken& token, std::string name) {
        RequireOperandPosition(token);
        const int node = NewNode(TExprNodeKind::Operator, op, token.start, token.length);
        nodes_[node].text = std::move(name);
        PushOperator(Pending{op, node, operands_.size(), &token});
        expect_ = Expect::Start;
    }

    // "," between members of a group or arguments of a call; ";" (or the end
    // of the text) between expressions of a group.
    void Separate(Separator kind, const ExprToken* token) {
        if (expect_ == Expect::AfterOperator) {
            throw ExprError("missing operand " + Where(token));
        }
        ReduceToOpening();
        Pending& open = operators_.back();
        // Nothing may be missing on either side of a comma, but ";" may follow ";" or the opening
        // directly, so "1;;2" is accepted and "1,,2" is not.
        if (expect_ == Expect::Start &&
            (kind == Separator::Comma || open.lastSeparator == Separator::Comma)) {
            throw ExprError("missing operand " + Where(token));
        }
        if (kind == Separator::Semicolon && open.op != ExprOp::Group) {
            throw ExprError("';' inside a call or brackets " + Where(token));
        }
        if (kind == Separator::Comma && (open.op == ExprOp::Index || open.op == ExprOp::Indirect)) {
            throw ExprError("',' inside '[ ]' " + Where(token));
        }
        if (expect_ == Expect::AfterOperand) {
            AppendChild(open.node, PopOperand());
        }
        open.lastSeparator = kind;
        expect_ = Expect::Start;
    }

    void Close(const ExprToken& token) {
        if (expect_ == Expect::AfterOperator) {
            throw ExprError("missing operand before '" + SourceOf(token) + "' " + Where(&token));
        }
        ReduceToOpening();
        // A copy, because the entry is popped before its node is used below.
        const Pending open = operators_.back();
        const bool closesParen = open.op == ExprOp::Group || open.op == ExprOp::Call;
        // With one entry left only the root is open, and there is nothing to close. Otherwise the
        // kinds must match: ")" for a group or call, "]" for the other two.
        if (operators_.size() == 1 || closesParen != (token.op == ExprOp::CloseParen)) {
            throw ExprError("unmatched '" + SourceOf(token) + "' " + Where(&token));
        }
        if (expect_ == Expect::AfterOperand) {
            // This last member had no separator after it to attach it.
            AppendChild(open.node, PopOperand());
        } else if (!closesParen || open.lastSeparator == Separator::Comma) {
            // "()", "f()" and "(1;)" pass; "[]" and "(1,)" do not.
            throw ExprError("missing operand before '" + SourceOf(token) + "' " + Where(&token));
        }
        operators_.pop_back();
        // The finished bracket counts as a single operand of whatever surrounds it.
        PushOperand(open.node);
        expect_ = Expect::AfterOperand;
    }

    void ReduceToOpening() {
        while (!IsOpeningOperator(operators_.back().op)) {
            ReduceTop();
        }
    }

    void ReduceTop() {
        const Pending pending = operators_.back();
        operators_.pop_back();
        if (IsPrefixOperator(pending.op)) {
            const int operand = PopOperand();
            const int node = NewOperatorNode(pending);
            AppendChild(node, operand);
            PushOperand(node);
            return;
        }
        // The right operand was pushed last, so it comes off first.
        const int right = PopOperand();
        const int left = PopOperand();
        // Extends the left node instead of nesting: "1 + 2 + 3" becomes one Add with three
        // children, so long chains stay shallow. In "(1 + 2) + 3" the left node is a Group, so a
        // new Add is made.
        if (IsChainOperator(pending.op) && nodes_[left].kind == TExprNodeKind::Operator &&
            nodes_[left].op == pending.op) {
            AppendChild(left, right);
            PushOperand(left);
            return;
        }
        const int node = NewOperatorNode(pending);
        AppendChild(node, left);
        AppendChild(node, right);
        PushOperand(node);
    }

    void RequireOperandPosition(const ExprToken& token) {
        if (expect_ == Expect::AfterOperand) {
            throw ExprError("missing operator before '" + SourceOf(token) + "' " + Where(&token));
        }
    }

    void AddOperand(int node, const ExprToken& token) {
        RequireOperandPosition(token);
        PushOperand(node);
        expect_ = Expect::AfterOperand;
    }

    void PushOperand(int node) {
        // Counts operands waiting at the same time, not all operands: a long "1 + 2 + 3" never
        // holds more than two.
        if (operands_.size() >= kMaxPendingEntries) {
            throw ExprError("expression too deeply nested");
        }
        operands_.push_back(node);
    }

    const Pending& InnermostOpening() const {
        for (auto it = operators_.rbegin(); it != operators_.rend(); ++it) {
            if (IsOpeningOperator(it->op)) {
                return *it;
            }
        }
        return operators_.front(); // the root group is always there
    }

    // Only operands above the innermost open bracket belong to the current part.
    int PopOperand() {
        if (operands_.size() <= InnermostOpening().operandBase) {
            throw ExprError("missing operand");
        }
        const int node = operands_.back();
        operands_.pop_back();
        return node;
    }

    void PushOperator(const Pending& pending) {
        // The root takes one of the entries, leaving 99 for operators and open brackets together.
        if (operators_.size() >= kMaxPendingEntries) {
            throw ExprError("expression too deeply nested");
        }
        operators_.push_back(pending);
    }

    // The index equals the position in the vector. Adding a node may move the others, so code here
    // keeps indices and takes references only while no node is added.
    int NewNode(TExprNodeKind kind, ExprOp op, std::size_t start, std::size_t length) {
        TExprNode node;
        node.kind = kind;
        node.op = op;
        node.index = static_cast<int>(nodes_.size());
        node.start = start;
        node.length = length;
        nodes_.push_back(std::move(node));
        return nodes_.back().index;
    }

    // Needs a token, which holds for everything ReduceTop passes in, as the root is never reduced.
    int NewOperatorNode(const Pending& pending) {
        return NewNode(TExprNodeKind::Operator, pending.op, pending.token->start,
                       pending.token->length);
    }

    int NewLiteralNode(const ExprToken& token) {
        const int node = NewNode(TExprNodeKind::Operand, ExprOp::None, token.start, token.length);
        nodes_[node].valueType = token.valueType;
        nodes_[node].text = token.text;
        nodes_[node].value = LiteralValue(token);
        nodes_[node].flags |= kNodeValueReady;
        return node;
    }

    // A node has a single sibling link, so it can be attached to one parent only; callers pass
    // nodes just taken off the operand stack. lastChild avoids walking the list for each append.
    void AppendChild(int parent, int child) {
        TExprNode& node = nodes_[parent];
        if (node.firstChild < 0) {
            node.firstChild = child;
        } else {
            nodes_[node.lastChild].nextSibling = child;
        }
        node.lastChild = child;
    }

    std::string SourceOf(const ExprToken& token) const {
        // Token positions are 1-based, the view is 0-based.
        return std::string(text_.substr(token.start - 1, token.length));
    }

    std::string_view text_;
    std::vector<const ExprToken*> tokens_;
    std::size_t next_ = 0;
    TExprNodes& nodes_;
    std::vector<int> operands_;
    std::vector<Pending> operators_;
    Expect expect_ = Expect::Start;
};

} // namespace

// Existing contents of nodes are discarded. After an exception it holds the nodes made so far, not
// a usable tree.
void BuildExprNodes(std::string_view text, const std::vector<ExprToken>& tokens,
                    TExprNodes& nodes) {
    NodeBuilder(text, tokens, nodes).Run();
}

} // namespace corvane
