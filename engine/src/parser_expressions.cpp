// Expressions, as discriminants, array lengths, const arguments and
// attribute values hold them. Operators are parsed by precedence climbing;
// the contents of blocks, match arms, struct literals and macro calls are
// taken as any balanced tokens.
#include <string_view>

#include "parser_grammar.h"
#include "parser_keywords.h"

namespace vexa {

namespace {

// Binding strength of binary operators, weakest first.
enum Precedence : int {
    // Lies below every level a caller can ask for, so such an operator stops the climbing loop.
    kNotBinary = 0,
    kAssign = 1,  // right to left
    kRange = 2,   // `..` `..=`, not chained
    kOr = 3,
    kAnd = 4,
    kCompare = 5,  // not chained
    kBitOr = 6,
    kBitXor = 7,
    kBitAnd = 8,
    kShift = 9,
    kSum = 10,
    kProduct = 11,
    kCast = 12,
};

struct Operator {
    std::string_view text;
    int precedence;
};

// Longest first, so the first match is the operator rustc's lexer would
// have made. The kNotBinary entries end an expression.
constexpr Operator kOperators[] = {
    {"<<=", kAssign}, {">>=", kAssign}, {"...", kNotBinary}, {"..=", kRange},
    {"=>", kNotBinary}, {"->", kNotBinary}, {"::", kNotBinary}, {"==", kCompare},
    {"!=", kCompare}, {"<=", kCompare}, {">=", kCompare}, {"&&", kAnd},
    {"||", kOr}, {"<<", kShift}, {">>", kShift}, {"+=", kAssign},
    {"-=", kAssign}, {"*=", kAssign}, {"/=", kAssign}, {"%=", kAssign},
    {"^=", kAssign}, {"&=", kAssign}, {"|=", kAssign}, {"..", kRange},
    {"=", kAssign}, {"<", kCompare}, {">", kCompare}, {"+", kSum},
    {"-", kSum}, {"*", kProduct}, {"/", kProduct}, {"%", kProduct},
    {"^", kBitXor}, {"&", kBitAnd}, {"|", kBitOr},
};

// Keywords that may begin an expression.
constexpr std::string_view kExpressionKeywords[] = {
    "async", "become", "break", "const", "continue", "crate", "false", "for", "if",
    "let", "loop", "match", "move", "return", "self", "Self", "static", "super",
    "true", "unsafe", "while", "yield", "_",
};

}  // namespace

// Starting from the weakest level takes in the whole expression, assignments and ranges included.
bool Grammar::parse_expr(unsigned flags) { return expr_with_precedence(kAssign, flags); }

// Takes a left operand, then keeps absorbing operators that bind at least as tightly as
// `min_precedence`. In `a + b * c` the right side of `+` (10) is parsed from level 11, so it
// swallows `* c`; in `a - b - c` that same 11 makes it stop at the second `-`, which this loop
// then takes, grouping to the left. No tree is built: the result is how far the cursor moved.
bool Grammar::expr_with_precedence(int min_precedence, unsigned flags) {
    if (!descend()) return false;
    if (is_op("..=") || is_op("..")) {  // `..`, `..end`, `..=end`
        bool inclusive = is_op("..=");
        bump(inclusive ? 3 : 2);
        // `..=` must have an end, while `..` may stand alone, as in `a[..]`. The end is parsed
        // from level 3, so `..a || b` covers `a || b`.
        if (inclusive || can_begin_expr(flags)) {
            if (!expr_with_precedence(kRange + 1, flags)) return false;
        }
    } else if (!prefix_expr(flags)) {
        return false;
    }
    bool after_range = false;
    for (;;) {
        if (is_word("as")) {
            // The right operand of `*` is parsed from level 12, which equals kCast, so in `a * b
            // as T` the cast applies to `b`.
            if (kCast < min_precedence) break;
            bump();
            if (!parse_type(false)) return false;
            continue;
        }
        const Operator* op = nullptr;
        for (const Operator& candidate : kOperators) {
            if (is_op(candidate.text)) {
                op = &candidate;
                break;
            }
        }
        // The kNotBinary entries matter here: without `=>` in the table, the `=` entry would match
        // its first character and a match arm's arrow would read as an assignment.
        if (!op || op->precedence == kNotBinary || op->precedence < min_precedence) break;
        // In `a..b..c` the second `..` is left unread for the caller to reject or use.
        if (op->precedence == kRange && after_range) break;
        bump(static_cast<unsigned>(op->text.size()));
        switch (op->precedence) {
        case kAssign:
            // The same level again, not one higher, makes `a = b = c` group as `a = (b = c)`.
            if (!expr_with_precedence(kAssign, flags)) return false;
            break;
        case kRange:
            after_range = true;
            if (op->text == "..=" || can_begin_expr(flags)) {
                if (!expr_with_precedence(kRange + 1, flags)) return false;
            }
            break;
        case kCompare: {
            // The operator has already been consumed, so its start is found by stepping back over
            // its length; the error span then runs from the first operator to the end of the
            // second.
            TokenIndex op_start = pos() - static_cast<TokenIndex>(op->text.size());
            // Parsing from level 6 stops the right operand before another comparison, so `a < b ==
            // c` comes back here with `==` next and is refused.
            if (!expr_with_precedence(kCompare + 1, flags)) return false;
            for (const Operator& next : kOperators) {
                if (next.precedence == kCompare && is_op(next.text))
                    return fail("comparison operators cannot be chained", op_start,
                                pos() + static_cast<TokenIndex>(next.text.size()) - 1);
            }
            break;
        }
        default:
            // One level higher keeps operators of equal strength grouping to the left.
            if (!expr_with_precedence(op->precedence + 1, flags)) return false;
        }
    }
    ascend();
    return true;
}

// Unary operators, outer attributes, then an operand with its postfixes.
bool Grammar::prefix_expr(unsigned flags) {
    if (is_punct('#') && !outer_attributes(nullptr)) return false;
    unsigned prefix = 0;  // records of the unary operator, if one is here
    // is_punct looks at a single character, so the compound operators that begin with `-`, `!` or
    // `*` have to be ruled out by hand.
    if ((is_punct('-') && !is_op("->") && !is_op("-=")) || (is_punct('!') && !is_op("!=")) ||
        (is_punct('*') && !is_op("*="))) {
        prefix = 1;
    } else if (is_punct('&') && !is_op("&=")) {  // one `&` at a time: `&&x` is `& &x`
        prefix = 1;
        // `raw` is an operator word only before `const` or `mut`; in `&raw + 1` it is an ordinary
        // variable.
        if (is_word_at(pos() + 1, "raw") &&
            (is_word_at(pos() + 2, "const") || is_word_at(pos() + 2, "mut")))
            prefix = 3;
        else if (is_word_at(pos() + 1, "mut"))
            prefix = 2;
    }
    if (prefix == 0) return operand_expr(flags);
    bump(prefix);
    // Each unary operator costs a nesting level, so a long run such as `!!!!x` ends in an error at
    // kMaxNesting instead of recursing without bound.
    if (!descend() || !prefix_expr(flags)) return false;
    ascend();
    return true;
}

// Postfixes are taken before control returns to prefix_expr, so `-a.b()` negates the result of the
// call.
bool Grammar::operand_expr(unsigned flags) { return primary_expr(flags) && postfix_exprs(); }

// Chooses the form from the first token. Keywords are tried before paths, because `self` or
// `crate` can only be told from `if` or `match` by keyword_expr.
bool Grammar::primary_expr(unsigned flags) {
    // A group without delimiters is a macro fragment, and counts as one finished operand whatever
    // it holds.
    if (is_literal() || is_group(Delimiter::None)) {
        skip_tree();
        return true;
    }
    if (is_group(Delimiter::Parenthesis)) return comma_exprs("`,` or `)`");
    if (is_group(Delimiter::Bracket)) return array_expr();
    if (is_group(Delimiter::Brace)) return block();
    if (is_punct('|')) return closure(flags);
    if (is_lifetime()) return loop_or_labeled();
    if (is_punct('<')) {
        if (!qualified_path(false)) return false;
        // Under kNoStructLiteral the brace belongs to the enclosing construct, such as the body of
        // an `if`, and must be left unread.
        if (is_group(Delimiter::Brace) && !(flags & kNoStructLiteral)) skip_tree();
        return true;
    }
    if (is_ident()) {
        bool handled = false;
        bool ok = keyword_expr(flags, handled);
        if (handled) return ok;
    }
    if (is_path_segment() || is_op("::")) return path_expr(flags);
    return expected("expression");
}

// Expressions that begin with a keyword; `handled` stays false for the
// words that begin a path instead.
bool Grammar::keyword_expr(unsigned flags, bool& handled) {
    // A raw identifier is never a keyword; `handled` is still false, so the caller goes on to
    // parse a path.
    if (input_.is_raw(pos())) return true;
    std::string_view word = input_.text(pos());
    // Set before the tests, so each return below counts as handled unless it resets the flag.
    handled = true;
    TokenIndex next = pos() + 1;
    if (word == "true" || word == "false" || word == "_") {
        bump();
        return true;
    }
    if (word == "if") return if_expr();
    if (word == "match") return match_expr();
    if (word == "while") return while_expr();
    if (word == "loop") return loop_or_labeled();
    if (word == "for") {
        // A `<` after `for` introduces the lifetimes of a closure, not a loop pattern.
        if (!is_punct_at(next, '<')) return for_expr();
        return for_lifetimes() && closure(flags);  // `for<'a> |x: &'a u8| ...`
    }
    if (word == "return" || word == "break" || word == "continue" || word == "yield" ||
        word == "become")
        return jump_expr(flags);
    if (word == "let") {
        // `let` is accepted only where the flags carry kAllowLet, as `if` and `while` conditions
        // do. Parentheses, brackets and call arguments parse with kExprPlain instead.
        if (flags & kAllowLet) return let_expr();
        return expected("expression");
    }
    if ((word == "unsafe" || word == "const") && is_group_at(next, Delimiter::Brace)) {
        bump();
        return block();
    }
    // `async {}`, `async move {}`, `async |x| ..`, `move |x| ..`, `static || ..`
    if (word == "async" || word == "move" || word == "static") {
        // `after` is the first token past the modifiers: for `async move |x|` it is pos() + 2, so
        // two tokens are skipped and the closure begins at `|`.
        TokenIndex after = next;
        if (word != "move" && is_word_at(after, "move")) ++after;
        if (word == "async" && is_group_at(after, Delimiter::Brace)) {
            bump(after - pos());
            return block();
        }
        if (is_punct_at(after, '|')) {
            bump(after - pos());
            return closure(flags);
        }
        if (word == "async") {  // a name in the 2015 edition
            handled = false;
            return true;
        }
        return expected("expression");
    }
    if (is_keyword(word) && !is_path_keyword(word)) return expected("expression");
    handled = false;
    return true;
}

// A loop rather than recursion, so a long chain of calls and fields uses no nesting levels.
bool Grammar::postfix_exprs() {
    for (;;) {
        if (is_punct('?')) {
            bump();
        } else if (is_punct('.') && !is_op("..")) {
            if (!dot_suffix()) return false;
        } else if (is_group(Delimiter::Parenthesis)) {
            if (!comma_exprs("`,` or `)`")) return false;  // a call
        } else if (is_group(Delimiter::Bracket)) {
            TokenIndex outer = enter();  // an index
            // Brackets lift the caller's restrictions, so a struct literal may appear in an index
            // even within an `if` condition.
            if (!parse_expr(kExprPlain) || !leave(outer, "`]`")) return false;
        } else {
            return true;
        }
    }
}

// After `.`: `.0`, `.0.1` (one float literal), `.await`, `.field`,
// `.method(..)`, `.method::<T>(..)`.
bool Grammar::dot_suffix() {
    bump();
    if (is_literal()) {
        // Only a literal that starts with a digit can be a tuple field; a string or character
        // literal is refused.
        char first = input_.text(pos())[0];
        if (first < '0' || first > '9') return expected("field name");
        bump();
        return true;
    }
    if (is_word("await")) {
        bump();
        return true;
    }
    if (!is_name()) return expected("field or method name");
    bump();
    // The two colons take two tokens, so `<` is looked for at pos() + 2. Generic arguments belong
    // to a method, hence the parenthesis demanded after them.
    if (is_op("::") && is_punct_at(pos() + 2, '<')) {
        bump(2);
        if (!generic_args()) return false;
        if (!is_group(Delimiter::Parenthesis)) return expected("`(`");
    }
    return true;  // a call's arguments are taken as a postfix
}

// A path, then a macro call `m!(..)` or a struct literal `S { .. }`.
bool Grammar::path_expr(unsigned flags) {
    if (!expr_path()) return false;
    // The bound check comes before the look at the next token, so a `!` at the end of a group does
    // not pair with something outside it. A fragment without delimiters is not accepted as macro
    // arguments.
    if (is_punct('!') && !is_op("!=") && pos() + 1 < level_end() &&
        input_.kind(pos() + 1) == TokenKind::Open && !input_.is_open(pos() + 1, Delimiter::None)) {
        bump();
        skip_tree();
        return true;
    }
    if (is_group(Delimiter::Brace) && !(flags & kNoStructLiteral)) skip_tree();
    return true;
}

// At `|` or `||`, after any `move`/`async`/`static`/`for<..>`.
bool Grammar::closure(unsigned flags) {
    // `||` is an empty parameter list and is consumed whole; otherwise closure_params reads
    // through the closing `|`.
    if (is_op("||")) {
        bump(2);
    } else {
        bump();
        if (!closure_params()) return false;
    }
    if (is_op("->")) {
        bump(2);
        if (!parse_type(false)) return false;
        // With a return type the body must be a block; without one it extends as far as an
        // expression can, so `|x| x + 1` takes in the sum.
        return block();
    }
    return expr_with_precedence(kAssign, flags);
}

bool Grammar::closure_params() {
    while (!is_punct('|')) {
        // Alternatives are off because a `|` here closes the list. A trailing comma is allowed,
        // since the loop tests for `|` again after it.
        if (!outer_attributes(nullptr) || !pattern(false)) return false;
        if (is_lone(':')) {
            bump();
            if (!parse_type(true)) return false;
        }
        if (is_punct(',')) {
            bump();
        } else if (!is_punct('|')) {
            return expected("`,` or `|`");
        }
    }
    bump();
    return true;
}

// `if`, with `else if` chains taken in a loop rather than by recursion.
bool Grammar::if_expr() {
    for (;;) {
        bump();  // `if`
        // Without kNoStructLiteral, the `{` after `if x` would be taken as a struct literal and
        // the block would be missing.
        if (!parse_expr(kNoStructLiteral | kAllowLet) || !block()) return false;
        if (!is_word("else")) return true;
        bump();
        if (!is_word("if")) return block();
    }
}

bool Grammar::match_expr() {
    bump();
    if (!parse_expr(kNoStructLiteral)) return false;
    if (!is_group(Delimiter::Brace)) return expected("`{`");
    skip_tree();  // the arms
    return true;
}

bool Grammar::while_expr() {
    bump();
    return parse_expr(kNoStructLiteral | kAllowLet) && block();
}

bool Grammar::for_expr() {
    bump();
    if (!pattern(true)) return false;
    if (!is_word("in")) return expected("`in`");
    bump();
    return parse_expr(kNoStructLiteral) && block();
}

// `loop {}`, or a label before `loop`, `while`, `for` or a block.
bool Grammar::loop_or_labeled() {
    if (is_lifetime()) {
        // A lifetime is two tokens, the quote and its name.
        bump(2);
        if (!expect_lone(':', "`:`")) return false;
        if (is_word("while")) return while_expr();
        if (is_word("for") && !is_punct_at(pos() + 1, '<')) return for_expr();
        if (is_group(Delimiter::Brace)) return block();
        if (!is_word("loop")) return expected("`loop`, `while`, `for` or `{`");
    }
    bump();  // `loop`
    return block();
}

// `return`, `break 'a value`, `continue 'a`, `yield`, `become`.
bool Grammar::jump_expr(unsigned flags) {
    // Both answers are read before bump() moves off the keyword.
    bool takes_label = is_word("break") || is_word("continue");
    bool takes_value = !is_word("continue");
    bump();
    if (takes_label && is_lifetime()) bump(2);
    // The value is optional: `return` before `)` or `,` ends here. For `break 'a 1`, one token and
    // then two are skipped, leaving `1` as the value.
    if (!takes_value || !can_begin_expr(flags)) return true;
    return expr_with_precedence(kAssign, flags);
}

// `let PAT = EXPR` in a condition; the scrutinee binds tighter than `&&`,
// so `let a = b && c` chains two conditions.
bool Grammar::let_expr() {
    bump();
    if (!pattern(true) || !expect_lone('=', "`=`")) return false;
    // kAllowLet is dropped for the scrutinee only. The surrounding loop keeps its own flags, so in
    // `let a = b && let c = d` it takes the `&&` and accepts the second `let`.
    return expr_with_precedence(kAnd + 1, kNoStructLiteral);
}

bool Grammar::block() {
    if (!is_group(Delimiter::Brace)) return expected("`{`");
    skip_tree();
    return true;
}

// At a `(` group: `()`, `(a)`, `(a,)`, `(a, b)`, or call arguments.
bool Grammar::comma_exprs(const char* closer) {
    TokenIndex outer = enter();
    // Testing for the end first admits both an empty list and a trailing comma. In `(a b)` the
    // loop stops at `b` and leave() reports it.
    while (!at_end()) {
        if (!parse_expr(kExprPlain)) return false;
        if (!is_punct(',')) break;
        bump();
    }
    return leave(outer, closer);
}

// `[]`, `[a, b]`, `[a; n]`.
bool Grammar::array_expr() {
    TokenIndex outer = enter();
    if (at_end()) return leave(outer, "`]`");
    if (!parse_expr(kExprPlain)) return false;
    // The repeat form holds exactly one length expression, and leave() rejects anything after it.
    if (is_punct(';')) {
        bump();
        return parse_expr(kExprPlain) && leave(outer, "`]`");
    }
    while (is_punct(',')) {
        bump();
        if (at_end()) break;
        if (!parse_expr(kExprPlain)) return false;
    }
    return leave(outer, "`,`, `;` or `]`");
}

// Decides from the next token, without consuming it, whether an optional operand follows `..`,
// `return` or `break`.
bool Grammar::can_begin_expr(unsigned flags) const {
    if (at_end()) return false;
    switch (input_.kind(pos())) {
    case TokenKind::Literal:
        return true;
    case TokenKind::Open:
        // In `for i in 0.. {}` the brace is the loop body, so the range must be seen as having no
        // end.
        return !is_group(Delimiter::Brace) || !(flags & kNoStructLiteral);
    case TokenKind::Ident: {
        if (is_name()) return true;
        std::string_view word = input_.text(pos());
        for (std::string_view keyword : kExpressionKeywords)
            if (word == keyword) return true;
        return false;
    }
    case TokenKind::Punct:
        // `->` begins with `-`, which the list below would otherwise accept as a unary minus.
        if (is_op("->") || is_op("=>")) return false;
        if (is_op("..") || is_op("::") || is_lifetime()) return true;
        for (char c : {'-', '!', '*', '&', '|', '<', '#'})
            if (is_punct(c)) return true;
        return false;
    case TokenKind::Close:
        break;
    }
    return false;
}

}  // namespace vexa
