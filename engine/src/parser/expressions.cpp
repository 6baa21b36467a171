// Expressions, as discriminants, array lengths, const arguments and
// attribute values hold them. Operators are parsed by precedence climbing;
// the contents of blocks, match arms, struct literals and macro calls are
// taken as any balanced tokens.
#include "parser/grammar.h"
#include "parser/operators.h"

namespace vexa {

// Checks expression syntax by moving the inherited cursor forward; no tree is built, and the
// result is a bool. expr_with_precedence reads one operand through prefix_expr, which goes on to
// primary_expr and postfix_exprs, then loops over the operators that binary_operator finds in
// kOperators and calls itself for their right sides. The flags travel down with these calls, while
// the contents of `(..)` and `[..]` start afresh with kExprPlain. A false return means the error
// is already recorded, so a caller must pass it on without trying another rule.
struct BinaryOperator {
    const char* text;
    // Counts characters and records alike, since each punctuation character is one record:
    // bump(op->length) steps over the whole operator.
    unsigned length;
    int precedence;
};

namespace {

// Binding strength of binary operators, weakest first.
enum Precedence : int {
    // The levels must stay consecutive, because `level + 1` is passed as the minimum that admits
    // only stronger operators: kRange + 1 is kOr.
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

// The compound operators first (longest first), then the single
// characters, so the first match is the operator rustc's lexer would have
// made. The kNotBinary entries end an expression.
#define VEXA_BINARY_OPERATOR(spelling, binding) {spelling, sizeof(spelling) - 1, k##binding},
constexpr BinaryOperator kOperators[] = {
    VEXA_COMPOUND_OPERATORS(VEXA_BINARY_OPERATOR)
    {"=", 1, kAssign}, {"<", 1, kCompare}, {">", 1, kCompare}, {"+", 1, kSum},     {"-", 1, kSum},
    {"*", 1, kProduct}, {"/", 1, kProduct}, {"%", 1, kProduct}, {"^", 1, kBitXor}, {"&", 1, kBitAnd},
    {"|", 1, kBitOr},
};
#undef VEXA_BINARY_OPERATOR

// Reserved words that may begin an expression.
bool begins_expression(Keyword k) {
    // can_begin_expr asks this for words that is_name() refuses, to learn whether an optional
    // value follows `return`, `break` or `..`. A word that may start an operand in keyword_expr
    // has to be listed, or that value would be left unread.
    switch (k) {
    case Keyword::Become:
    case Keyword::Break:
    case Keyword::Const:
    case Keyword::Continue:
    case Keyword::Crate:
    case Keyword::False:
    case Keyword::For:
    case Keyword::If:
    case Keyword::Let:
    case Keyword::Loop:
    case Keyword::Match:
    case Keyword::Move:
    case Keyword::Return:
    case Keyword::SelfValue:
    case Keyword::SelfType:
    case Keyword::Static:
    case Keyword::Super:
    case Keyword::True:
    case Keyword::Unsafe:
    case Keyword::While:
    case Keyword::Yield:
    case Keyword::Underscore:
    case Keyword::DollarCrate: return true;
    default: return false;
    }
}

}  // namespace

// Only peeks; the cursor does not move. The result points into the static table, so it stays
// usable after the caller has bumped past the operator.
const BinaryOperator* Grammar::binary_operator() const {
    char first = punct_char();
    if (first == '\0') return nullptr;
    for (const BinaryOperator& op : kOperators)
        if (op.text[0] == first && is_op(op.text)) return &op;
    return nullptr;
}

// In `a + b * c` the `+` (10) reads its right side with minimum 11; `*` (11) is not below that, so
// `b * c` is taken whole. In `a - b - c` the second `-` (10) is below 11, so the inner call stops
// and the outer loop takes it, grouping to the left. The nesting level is given back only on
// success, as a failure ends the parse.
bool Grammar::expr_with_precedence(int min_precedence, unsigned flags) {
    if (!descend()) return false;
    // is_op tests a prefix, so this is true for `..=` as well and the longer spelling is tested
    // separately.
    bool after_range = is_op("..");  // `..`, `..end`, `..=end`
    if (after_range) {
        bool inclusive = is_op("..=");
        bump(inclusive ? 3 : 2);
        // After `..=` the recursion runs unconditionally, so a missing end is reported there.
        // After `..` the end is optional, and under kNoStructLiteral a `{` does not count as one.
        if (inclusive || can_begin_expr(flags)) {
            if (!expr_with_precedence(kRange + 1, flags)) return false;
        }
    } else if (!prefix_expr(flags)) {
        return false;
    }
    for (;;) {
        if (is_word(Keyword::As)) {
            // The right side of `*` is read with minimum 12, and 12 < 12 is false, so in `a * b as
            // T` the cast applies to `b` alone.
            if (kCast < min_precedence) break;
            bump();
            // Without `+` in the type, `x as u8 + 1` leaves the `+` to this loop as a sum.
            if (!parse_type(false)) return false;
            continue;
        }
        const BinaryOperator* op = binary_operator();
        // kNotBinary needs its own test: parse_expr passes minimum 0, and 0 < 0 would let such an
        // entry through.
        if (!op || op->precedence == kNotBinary || op->precedence < min_precedence) break;
        // In `a..b..c` the second `..` is left at the cursor, for the caller to refuse as an
        // unexpected token.
        if (op->precedence == kRange && after_range) break;
        bump(op->length);
        switch (op->precedence) {
        case kAssign:
            // The same level, not one higher, lets the right side of `a = b = c` take the second
            // `=`.
            if (!expr_with_precedence(kAssign, flags)) return false;
            break;
        case kRange:
            after_range = true;
            if (op->length == 3 || can_begin_expr(flags)) {  // `..=` needs its end
                if (!expr_with_precedence(kRange + 1, flags)) return false;
            }
            break;
        case kCompare: {
            // The cursor is already past the operator, so its first record lies op->length back.
            TokenIndex op_start = pos() - op->length;
            if (!expr_with_precedence(kCompare + 1, flags)) return false;
            // The right side was read with minimum 6, so it stops at another comparison. In `a < b
            // < c` the second `<` is therefore at the cursor here, and the error spans from the
            // first operator to the last record of the second.
            const BinaryOperator* next = binary_operator();
            if (next && next->precedence == kCompare)
                return fail("comparison operators cannot be chained", op_start,
                            pos() + next->length - 1);
            break;
        }
        default:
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
    // The excluded operators start with the same character but are not unary; a bare is_punct
    // would split them.
    if ((is_punct('-') && !is_op("->") && !is_op("-=")) || (is_punct('!') && !is_op("!=")) ||
        (is_punct('*') && !is_op("*="))) {
        prefix = 1;
    } else if (is_punct('&') && !is_op("&=")) {  // one `&` at a time: `&&x` is `& &x`
        prefix = 1;
        // `raw` counts as part of the operator only before `const` or `mut`: `&raw const x` has
        // three prefix records, while `&raw` borrows a variable named `raw`.
        if (is_word_at(pos() + 1, Keyword::Raw) &&
            (is_word_at(pos() + 2, Keyword::Const) || is_word_at(pos() + 2, Keyword::Mut)))
            prefix = 3;
        else if (is_word_at(pos() + 1, Keyword::Mut))
            prefix = 2;
    }
    if (prefix == 0) return operand_expr(flags);
    bump(prefix);
    // Each unary operator counts as a nesting level, so a long run such as `!!!!x` meets the depth
    // check. Recursing here rather than into expr_with_precedence keeps `-a + b` as `(-a) + b`.
    if (!descend() || !prefix_expr(flags)) return false;
    ascend();
    return true;
}

bool Grammar::operand_expr(unsigned flags) { return primary_expr(flags) && postfix_exprs(); }

bool Grammar::primary_expr(unsigned flags) {
    if (is_lifetime()) return loop_or_labeled();  // a label, `$lifetime` ones included
    if (is_literal() || is_group(Delimiter::None)) {  // `$expr`, `$literal`, `$block`, `$path`
        skip_tree();
        return true;
    }
    if (is_group(Delimiter::Parenthesis)) return comma_exprs("`,` or `)`");
    if (is_group(Delimiter::Bracket)) return array_expr();
    if (is_group(Delimiter::Brace)) return block();
    if (is_punct('|')) return closure(flags);
    if (is_punct('<')) {
        if (!qualified_path(false)) return false;
        // In a condition the `{` must stay at the cursor, because the enclosing rule reads it as
        // the body.
        if (is_group(Delimiter::Brace) && !(flags & kNoStructLiteral)) skip_tree();
        return true;
    }
    if (is_ident()) {
        // Keywords go first; NotMine sends the word on to the path rule below, which relies on the
        // cursor not having moved.
        KeywordExpr parsed = keyword_expr(flags);
        if (parsed != KeywordExpr::NotMine) return parsed == KeywordExpr::Parsed;
    }
    if (is_path_segment() || is_op("::")) return path_expr(flags);
    return expected("expression");
}

// Expressions that begin with a keyword.
Grammar::KeywordExpr Grammar::keyword_expr(unsigned flags) {
    // Lookahead index that may step over a second word. For `async move {` it ends at pos() + 2,
    // and bump(next - pos()) then lands on the `{`.
    TokenIndex next = pos() + 1;
    bool ok = false;
    switch (keyword()) {
    case Keyword::True:
    case Keyword::False:
    case Keyword::Underscore:
        bump();
        ok = true;
        break;
    case Keyword::If: ok = if_expr(); break;
    case Keyword::Match: ok = match_expr(); break;
    case Keyword::While: ok = while_expr(); break;
    case Keyword::Loop: ok = loop_or_labeled(); break;
    case Keyword::For:
        // A `<` right after `for` marks a closure's lifetime binder rather than a loop.
        if (!is_punct_at(next, '<'))
            ok = for_expr();
        else  // `for<'a> |x: &'a u8| ...`
            ok = for_lifetimes() && closure(flags);
        break;
    case Keyword::Return:
    case Keyword::Break:
    case Keyword::Continue:
    case Keyword::Yield:
    case Keyword::Become: ok = jump_expr(flags); break;
    // The flag passes through the operators of a condition, so `a && let ..` is accepted, but not
    // into parentheses, where the flags are plain again.
    case Keyword::Let: ok = (flags & kAllowLet) ? let_expr() : expected("expression"); break;
    case Keyword::Unsafe:
    case Keyword::Const:
        if (is_block_at(next)) {
            bump();
            ok = block();
        } else {
            ok = expected("expression");
        }
        break;
    case Keyword::Async:  // `async {}`, `async move {}`, `async |x| ..`, `async move |x| ..`
        if (is_word_at(next, Keyword::Move)) ++next;
        if (is_block_at(next)) {
            bump(next - pos());
            ok = block();
        } else if (is_punct_at(next, '|')) {
            bump(next - pos());
            ok = closure(flags);
        } else {
            // Only the local index has advanced, so the path rule still starts at `async`.
            return KeywordExpr::NotMine;  // a name in the 2015 edition
        }
        break;
    case Keyword::Move:  // `move |x| ..`, `static move || ..`
    case Keyword::Static:
        if (is_word(Keyword::Static) && is_word_at(next, Keyword::Move)) ++next;
        if (is_punct_at(next, '|')) {
            bump(next - pos());
            ok = closure(flags);
        } else {
            ok = expected("expression");
        }
        break;
    default:
        if (!is_reserved(keyword()) || is_path_keyword(keyword())) return KeywordExpr::NotMine;
        ok = expected("expression");
    }
    return ok ? KeywordExpr::Parsed : KeywordExpr::Failed;
}

// Postfixes are taken in a loop, so a long chain such as `a.b().c()?` adds no nesting level per
// link. The `..` test keeps `a..b` a range instead of a field access.
bool Grammar::postfix_exprs() {
    for (;;) {
        if (is_punct('?')) {
            bump();
        } else if (is_punct('.') && !is_op("..")) {
            if (!dot_suffix()) return false;
        } else if (is_group(Delimiter::Parenthesis)) {
            if (!comma_exprs("`,` or `)`")) return false;  // a call
        } else if (is_group(Delimiter::Bracket)) {
            // An index holds exactly one expression; leave() checks that the group ends after it.
            TokenIndex outer = enter();  // an index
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
        if (!is_number()) return expected("field name");
        bump();
        return true;
    }
    if (is_word(Keyword::Await)) {
        bump();
        return true;
    }
    if (!is_name()) return expected("field or method name");
    bump();
    // `::` takes two records, so the `<` is looked for at pos() + 2. After bump(2) the cursor is
    // on it, where generic_args expects it.
    if (is_op("::") && is_punct_at(pos() + 2, '<')) {
        bump(2);
        if (!generic_args()) return false;
        // Generic arguments make sense only on a method call, so `a.b::<T>` with no `(` is an
        // error.
        if (!is_group(Delimiter::Parenthesis)) return expected("`(`");
    }
    return true;  // a call's arguments are taken as a postfix
}

// A path, then a macro call `m!(..)` or a struct literal `S { .. }`.
bool Grammar::path_expr(unsigned flags) {
    if (!expr_path()) return false;
    // Tested before the brace, so that `m! { .. }` is taken as a macro call even where struct
    // literals are barred.
    if (is_macro_bang()) {
        bump();
        skip_tree();
        return true;
    }
    if (is_group(Delimiter::Brace) && !(flags & kNoStructLiteral)) skip_tree();
    return true;
}

// At `|` or `||`, after any `move`/`async`/`static`/`for<..>`.
bool Grammar::closure(unsigned flags) {
    if (is_op("||")) {
        bump(2);
    } else {
        bump();
        if (!closure_params()) return false;
    }
    if (is_op("->")) {
        bump(2);
        if (!parse_type(false)) return false;
        // With a return type the body must be a block.
        return block();
    }
    // Minimum kAssign lets the body run as far as it can, `|x| y = x` included. The mask drops
    // kAllowLet: 3 & 1 leaves 1, so a `let` cannot start the body.
    return expr_with_precedence(kAssign, flags & kNoStructLiteral);
}

bool Grammar::closure_params() {
    // comma_list returns true only at the closing bar, since a closer is given; the bump below
    // relies on that.
    if (!comma_list(&Grammar::closure_param, &Grammar::at_closing_bar, "`,` or `|`")) return false;
    bump();
    return true;
}

bool Grammar::closure_param() {
    // Alternatives are off at the top level, because a `|` here closes the parameter list.
    if (!outer_attributes(nullptr) || !pattern(false)) return false;
    if (!is_lone(':')) return true;
    bump();
    return parse_type(true);
}

// `if`, with `else if` chains taken in a loop rather than by recursion.
bool Grammar::if_expr() {
    for (;;) {
        bump();  // `if`
        if (!parse_expr(kNoStructLiteral | kAllowLet) || !block()) return false;
        if (!is_word(Keyword::Else)) return true;
        bump();
        // On `else if` the cursor stays on `if`, where the next round's first bump expects it.
        if (!is_word(Keyword::If)) return block();
    }
}

bool Grammar::match_expr() {
    bump();
    // The restriction keeps the `{` after `match x` for the arms instead of a literal `x { .. }`.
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
    if (!is_word(Keyword::In)) return expected("`in`");
    bump();
    return parse_expr(kNoStructLiteral) && block();
}

// `loop {}`, or a label before `loop`, `while`, `for` or a block.
bool Grammar::loop_or_labeled() {
    if (is_lifetime()) {
        skip_lifetime();
        if (!expect_lone(':', "`:`")) return false;
        if (is_word(Keyword::While)) return while_expr();
        // `for<` starts a closure, which takes no label, so it falls through to the error below.
        if (is_word(Keyword::For) && !is_punct_at(pos() + 1, '<')) return for_expr();
        if (is_block()) return block();
        if (!is_word(Keyword::Loop)) return expected("`loop`, `while`, `for` or `{`");
    }
    bump();  // `loop`
    return block();
}

// `return`, `break 'a value`, `continue 'a`, `yield`, `become`.
bool Grammar::jump_expr(unsigned flags) {
    // Both answers depend on the keyword and must be read before the bump.
    bool takes_label = is_word(Keyword::Break) || is_word(Keyword::Continue);
    bool takes_value = !is_word(Keyword::Continue);
    bump();
    if (takes_label && is_lifetime()) skip_lifetime();
    // The value is optional: in `if return { .. }` the flag stops the `{` from being read as one.
    if (!takes_value || !can_begin_expr(flags)) return true;
    return expr_with_precedence(kAssign, flags & kNoStructLiteral);
}

// `let PAT = EXPR` in a condition; the scrutinee binds tighter than `&&`,
// so `let a = b && c` chains two conditions.
bool Grammar::let_expr() {
    bump();
    if (!pattern(true) || !expect_lone('=', "`=`")) return false;
    // kAllowLet is not passed on, so the scrutinee cannot itself be a `let`. A following `&&`
    // returns to the loop of the enclosing condition, whose flags still admit another `let`.
    return expr_with_precedence(kAnd + 1, kNoStructLiteral);
}

bool Grammar::block() {
    if (!is_block()) return expected("`{`");
    skip_tree();
    return true;
}

// `[]`, `[a, b]`, `[a; n]`.
bool Grammar::array_expr() {
    TokenIndex outer = enter();
    if (at_end()) return leave(outer, "`]`");
    // The first element is read outside comma_list, since only the token after it tells `[a; n]`
    // from a list.
    if (!parse_expr(kExprPlain)) return false;
    if (is_punct(';')) {
        bump();
        return parse_expr(kExprPlain) && leave(outer, "`]`");
    }
    if (!is_punct(',')) return leave(outer, "`,`, `;` or `]`");
    bump();
    // The rest may be empty, which accepts `[a,]`.
    return comma_list(&Grammar::plain_expr, &Grammar::at_end, "`,` or `]`") && leave(outer, "`,` or `]`");
}

bool Grammar::can_begin_expr(unsigned flags) const {
    if (at_end()) return false;
    switch (input_.kind(pos())) {
    case TokenKind::Literal: return true;
    // Under kNoStructLiteral a brace belongs to the enclosing construct, as in `for i in 0.. { ..
    // }`.
    case TokenKind::Open: return !is_group(Delimiter::Brace) || !(flags & kNoStructLiteral);
    case TokenKind::Ident: return is_name() || begins_expression(keyword());
    case TokenKind::Punct:
        // Must come before the single-character tests, where the `-` of `->` would pass for a
        // unary minus.
        if (is_op("->") || is_op("=>")) return false;
        if (is_op("..") || is_op("::") || is_lifetime()) return true;
        return is_punct('-') || is_punct('!') || is_punct('*') || is_punct('&') || is_punct('|') ||
               is_punct('<') || is_punct('#');
    case TokenKind::Close: break;
    }
    return false;
}

}  // namespace vexa
