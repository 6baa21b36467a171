// Patterns, as closure parameters, `let` conditions and `for` loops inside
// expressions hold them. Struct pattern fields are taken as any tokens.
#include "parser/grammar.h"

namespace vexa {

// `A | B` where `top_alternatives` admits them (closure parameters do not).
bool Grammar::pattern(bool top_alternatives) {
    // A leading `|` is optional, as in `| A | B`. When alternatives are not admitted, a `|` after
    // the pattern is left alone, because in `|a, b| a` it ends the closure's parameters.
    if (top_alternatives && is_lone('|')) bump();
    if (!pattern_no_alternatives()) return false;
    while (top_alternatives && is_lone('|')) {
        bump();
        if (!pattern_no_alternatives()) return false;
    }
    return true;
}

// A pattern, or a range pattern `a..=b`, `a..`, `..=b`, `..b`, or `..` alone.
bool Grammar::pattern_no_alternatives() {
    // Nested patterns come back through this method, so each level is counted here, even each `&`
    // of `&&x`. The early return skips ascend, which is harmless as a failure ends the whole
    // parse.
    if (!descend()) return false;
    bool ok;
    if (is_op("..=") || is_op("...")) {
        bump(3);
        ok = range_pattern_end(true);
    } else if (is_op("..")) {
        bump(2);
        ok = range_pattern_end(false);
    } else {
        ok = pattern_primary();
    }
    if (!ok) return false;
    ascend();
    return true;
}

bool Grammar::pattern_primary() {
    if (is_group(Delimiter::None)) {  // `$pat`, `$literal`, `$expr`, or a `$path` with its `(..)`
        skip_tree();
        // Passing false means an `@` after a fragment is not taken as a binding.
        return after_pattern_path(false);
    }
    if (is_literal() || is_word(Keyword::True) || is_word(Keyword::False)) {
        skip_tree();
        return range_pattern_rest();
    }
    if (is_lone('-')) {
        bump();
        if (!is_literal() && !is_group(Delimiter::None)) return expected("literal");
        skip_tree();
        return range_pattern_rest();
    }
    if (is_group(Delimiter::Parenthesis)) return comma_patterns("`,` or `)`");
    if (is_group(Delimiter::Bracket)) return comma_patterns("`,` or `]`");
    // The recursion takes no alternatives, so `&A | B` reads as `&A` or `B`, and the `|` is left
    // to the enclosing pattern.
    if (is_punct('&')) {  // one `&` at a time, as in types
        bump();
        if (is_word(Keyword::Mut)) bump();
        return pattern_no_alternatives();
    }
    if (is_word(Keyword::Underscore)) {
        bump();
        return true;
    }
    if (is_word(Keyword::Box)) {
        bump();
        return pattern_no_alternatives();
    }
    if (is_word(Keyword::Const) && is_block_at(pos() + 1)) {
        bump();
        skip_tree();
        return range_pattern_rest();
    }
    if (is_word(Keyword::Ref) || is_word(Keyword::Mut)) {  // `ref mut x @ sub`
        if (is_word(Keyword::Ref)) bump();
        if (is_word(Keyword::Mut)) bump();
        if (!skip_name()) return false;
        if (!is_punct('@')) return true;
        bump();
        return pattern_no_alternatives();
    }
    if (is_punct('<') || is_op("::") || is_path_segment()) return path_pattern();
    return expected("pattern");
}

// A binding `x`, `x @ sub`, a path, `Tuple(..)`, `Struct { .. }`, `m!(..)`.
bool Grammar::path_pattern() {
    // One consumed token means a bare identifier, the only path that may bind with `@`: `x` moves
    // the cursor by one, `a::b` by four.
    TokenIndex start = pos();
    if (is_punct('<') ? !qualified_path(false) : !expr_path()) return false;
    return after_pattern_path(pos() == start + 1);
}

// Runs once the path or fragment is consumed, and picks the form by what follows. A plain path or
// binding matches none of the tests and succeeds through range_pattern_rest, which also handles
// `A..=B`.
bool Grammar::after_pattern_path(bool single_ident) {
    if (is_macro_bang()) {
        bump();
        skip_tree();
        return true;
    }
    if (is_group(Delimiter::Parenthesis)) return comma_patterns("`,` or `)`");
    if (is_group(Delimiter::Brace)) {
        skip_tree();
        return true;
    }
    if (single_ident && is_punct('@')) {
        bump();
        return pattern_no_alternatives();
    }
    return range_pattern_rest();
}

bool Grammar::range_pattern_rest() {
    if (is_op("..=") || is_op("...")) {
        bump(3);
        return range_pattern_end(true);
    }
    if (is_op("..")) {
        bump(2);
        return range_pattern_end(false);
    }
    return true;
}

bool Grammar::comma_patterns(const char* closer) { return comma_group(&Grammar::any_pattern, closer); }

// `required` is true for `..=` and `...`, which need an upper bound. After `..` a missing bound is
// a success that moves nothing, as in `[first, ..]` or `1..`.
bool Grammar::range_pattern_end(bool required) {
    if (!can_begin_range_bound()) return !required || expected("range end");
    if (is_lone('-')) bump();
    if (is_literal() || is_group(Delimiter::None) || is_word(Keyword::True) ||
        is_word(Keyword::False)) {
        skip_tree();
        return true;
    }
    if (is_punct('<')) return qualified_path(false);
    return expr_path();
}

// Looks without moving the cursor. Keep it in step with range_pattern_end: a start admitted here
// but not handled there would fall through to expr_path and be reported as a missing identifier.
bool Grammar::can_begin_range_bound() const {
    return is_literal() || is_lone('-') || is_group(Delimiter::None) || is_punct('<') ||
           is_op("::") || is_path_segment() || is_word(Keyword::True) || is_word(Keyword::False);
}

}  // namespace vexa
