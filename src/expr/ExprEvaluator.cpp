/*
 * Computes the value of a parsed node by walking the node list recursively. Evaluate returns a
 * ready value, looks up a name, or hands an operator node to EvaluateOperator, whose helpers call
 * Evaluate again for the children they need. Built-in functions receive child indices and the
 * evaluator itself, so their recursion runs through the same depth counter. Assignments write to
 * the caller's variable table while evaluation is under way, so the order in which operands are
 * evaluated can change the result.
 */
#include "expr/ExprEvaluator.h"

#include "expr/ExprArithmetic.h"
#include "expr/ExprFunctions.h"
#include "expr/ExprParser.h"
#include "expr/ExprWords.h"

namespace corvane {
namespace {

// Counts one level of Evaluate for as long as it lives, also when an exception unwinds. The
// parser's limit on pending entries does not bound this depth: "a + b - c + d" is reduced as it is
// read, yet each change of operator puts the previous node one level deeper.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) {
        if (++depth_ > kMaxEvaluationDepth) {
            // A throwing constructor gets no destructor call, so the count is taken back here.
            --depth_;
            throw ExprError("expression too deeply nested");
        }
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

ExprValue FlagValue(bool value) {
    return static_cast<std::int32_t>(value ? 1 : 0);
}

} // namespace

std::vector<int> ExprEvaluator::Children(int index) const {
    std::vector<int> children;
    // Node 0 is the root and never a child, so the walk can stop at the end mark -1 with a test
    // for positive indices.
    for (int child = Node(index).firstChild; child > 0; child = Node(child).nextSibling) {
        children.push_back(child);
    }
    return children;
}

ExprValue ExprEvaluator::Evaluate(int index) {
    const DepthGuard guard(depth_);
    const TExprNode& node = Node(index);
    // Literals end here: the builder stores their value and sets the flag.
    if ((node.flags & kNodeValueReady) != 0) {
        return node.value;
    }
    if (node.kind == TExprNodeKind::Operand && node.valueType == TExprValueType::NameRef) {
        return LookupName(node.text);
    }
    if (node.kind == TExprNodeKind::Operator) {
        return EvaluateOperator(node);
    }
    return ExprEmpty{};
}

// A variable, else a function called without arguments ("now", "pi"), else empty.
ExprValue ExprEvaluator::LookupName(const std::string& name) {
    if (const ExprValue* value = variables_.Find(name)) {
        return *value;
    }
    const TExprWord* word = ExprWords().Find(name);
    if (word != nullptr && word->isFunction) {
        return CallFunction(word->function, {}, *this);
    }
    return ExprEmpty{};
}

ExprValue ExprEvaluator::EvaluateOperator(const TExprNode& node) {
    const std::vector<int> children = Children(node.index);
    switch (node.op) {
    // Members run in order and the last one gives the value, so "x := 2; x + 3" is 5.
    case ExprOp::Group: {
        ExprValue last;
        for (int child : children) {
            last = Evaluate(child);
        }
        return last;
    }
    case ExprOp::Add:
        return Fold(children, AddValues);
    case ExprOp::Sub:
        return Fold(children, SubtractValues);
    case ExprOp::Mul:
        return Fold(children, MultiplyValues);
    case ExprOp::StrCat:
        return Fold(children, ConcatValues);
    case ExprOp::And: {
        bool all = true;
        for (int child : children) {
            all = IsNonZero(Evaluate(child)) && all; // every operand is evaluated
        }
        return FlagValue(all);
    }
    case ExprOp::Or: {
        // The integers are merged bitwise and only the total is tested, so a true operand does not
        // stop the later ones from being evaluated.
        std::int64_t bits = 0;
        for (int child : children) {
            bits |= ValueToInt64(Evaluate(child));
        }
        return FlagValue(bits != 0);
    }
    case ExprOp::IfThen:
        return EvaluateIfThen(children);
    case ExprOp::Assign:
        return EvaluateAssign(children);
    case ExprOp::Call: {
        // A call looks only at the function table, so a variable named "pi" hides the bare name
        // but not "pi()". An unknown function gives empty, and its arguments are not evaluated.
        const TExprWord* word = ExprWords().Find(node.text);
        if (word == nullptr || !word->isFunction) {
            return ExprEmpty{};
        }
        return CallFunction(word->function, children, *this);
    }
    case ExprOp::Index:
        return EvaluateIndex(node, children);
    case ExprOp::Indirect: {
        // The operand's text is the variable's name. Unlike LookupName, this does not fall back to
        // a function.
        const ExprValue* value = variables_.Find(ValueToText(Evaluate(children.at(0))));
        return value != nullptr ? *value : ExprValue{};
    }
    case ExprOp::Plus:
    case ExprOp::Minus:
    case ExprOp::Not:
    case ExprOp::IsNull:
        return EvaluatePrefix(node.op, children);
    case ExprOp::Colon:
        return ExprEmpty{}; // meaningful only inside "?" and "case"
    default:
        return EvaluateBinary(node.op, children);
    }
}

ExprValue ExprEvaluator::Fold(const std::vector<int>& children,
                              ExprValue (*combine)(const ExprValue&, const ExprValue&)) {
    if (children.empty()) {
        return ExprEmpty{};
    }
    // A chain node may hold more than two children. Going left to right keeps subtraction correct:
    // "10 - 3 - 2" is 7, then 5.
    ExprValue result = Evaluate(children[0]);
    for (std::size_t i = 1; i < children.size(); ++i) {
        result = combine(result, Evaluate(children[i]));
    }
    return result;
}

// condition ? value, or condition ? then : else; only the chosen side is evaluated.
ExprValue ExprEvaluator::EvaluateIfThen(const std::vector<int>& children) {
    if (children.size() < 2) {
        return ExprEmpty{};
    }
    const bool condition = ValueToInt64(Evaluate(children[0])) != 0;
    // ":" binds tighter than "?", so both alternatives arrive as one colon node with two children;
    // without ":" the second child is the value itself.
    const TExprNode& alternatives = Node(children[1]);
    if (alternatives.kind == TExprNodeKind::Operator && alternatives.op == ExprOp::Colon) {
        const std::vector<int> sides = Children(children[1]);
        return Evaluate(sides[condition ? 0 : 1]);
    }
    return condition ? Evaluate(children[1]) : ExprValue{};
}

ExprValue ExprEvaluator::EvaluateAssign(const std::vector<int>& children) {
    if (children.size() < 2) {
        return ExprEmpty{};
    }
    const TExprNode& target = Node(children[0]);
    std::string name;
    // A plain name is taken as written; evaluating it would give the variable's present value
    // instead of its name.
    if (target.kind == TExprNodeKind::Operand && target.valueType == TExprValueType::NameRef) {
        name = target.text;
    } else if (target.kind == TExprNodeKind::Operand && target.valueType == TExprValueType::Text) {
        name = target.text;
    } else {
        name = ValueToText(Evaluate(children[0]));
    }
    // Checked before the right side runs, so a bad target also prevents any assignments nested in
    // that side.
    if (NormaliseName(name).empty()) {
        throw ExprError("':=' needs a variable name on its left");
    }
    ExprValue value = Evaluate(children[1]);
    variables_.Set(name, value);
    return value;
}

// name[i]: the character at the 1-based position i of a text value, else empty.
ExprValue ExprEvaluator::EvaluateIndex(const TExprNode& node, const std::vector<int>& children) {
    const ExprValue value = LookupName(node.text);
    const std::int64_t position = ValueToInt64(Evaluate(children.at(0)));
    const std::string* text = std::get_if<std::string>(&value);
    // The range is checked on the signed value, before the cast to an unsigned size. For "abc",
    // position 3 reads index 2 and gives "c", while 0 and 4 give empty.
    if (text == nullptr || position < 1 || position > static_cast<std::int64_t>(text->size())) {
        return ExprEmpty{};
    }
    return std::string(1, (*text)[static_cast<std::size_t>(position - 1)]);
}

ExprValue ExprEvaluator::EvaluatePrefix(ExprOp op, const std::vector<int>& children) {
    const ExprValue operand = Evaluate(children.at(0));
    switch (op) {
    case ExprOp::Plus:
        // Unary plus is the identity on numbers; empty stays empty.
        return IsEmpty(operand) || IsNull(operand) ? ExprValue{} : AddValues(operand, 0);
    case ExprOp::Minus:
        return NegateValue(operand);
    case ExprOp::Not:
        return FlagValue(!IsNonZero(operand));
    // IsNull: an empty value counts as null here too.
    default:
        return FlagValue(IsEmpty(operand) || IsNull(operand));
    }
}

ExprValue ExprEvaluator::EvaluateBinary(ExprOp op, const std::vector<int>& children) {
    if (children.size() < 2) {
        return ExprEmpty{};
    }
    // Both sides are evaluated, left first, whatever the operator is.
    const ExprValue left = Evaluate(children[0]);
    const ExprValue right = Evaluate(children[1]);
    switch (op) {
    case ExprOp::Div:
        return IntDivideValues(left, right);
    case ExprOp::Mod:
        return ModValues(left, right);
    case ExprOp::FDiv:
        return DivideValues(left, right);
    case ExprOp::Xor:
        // Like "Or": bitwise, then 1 if any bit is left.
        return FlagValue((ValueToInt64(left) ^ ValueToInt64(right)) != 0);
    default:
        return CompareValues(op, left, right);
    }
}

} // namespace corvane
