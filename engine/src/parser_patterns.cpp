// Patterns, as closure parameters, `let` conditions and `for` loops inside
// expressions hold them. Struct pattern fields are taken as any tokens.
#include "parser_grammar.h"

namespace vexa {

// `A | B` where `top_alternatives` admits them (closure parameters do not).
bool Grammar::pattern(bool top_alternatives) {
    // One leading `|` is allowed, as in `| A | B`. Since is_lone is used, `||` is not read as two
    // separators.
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
    // Patterns nest through groups, `&`, `box` and `@`, and each of these comes back through here
    // to be counted.
    if (!descend()) return false;
    if (is_op("..=") || is_op("...")) {
        bump(3);
        // `..=` and `...` need an end; a bare `..` does not, which lets it stand for the rest in
        // `(a, ..)`.
        if (!range_pattern_end(true)) return false;
    } else if (is_op("..")) {
        bump(2);
        if (!range_pattern_end(false)) return false;
    } else {
        bool range_bound = false;
        if (!pattern_without_range(range_bound)) return false;
        // For `1..=5`, the literal sets `range_bound`, three tokens are skipped and `5` is read as
        // the end. After `(a, b)` the flag stays false, and a following `..` is left to the
        // caller.
        if (range_bound && (is_op("..=") || is_op("..."))) {
            bump(3);
            if (!range_pattern_end(true)) return false;
        } else if (range_bound && is_op("..")) {
            bump(2);
            if (!range_pattern_end(false)) return false;
        }
    }
    ascend();
    return true;
}

// `range_bound` tells whether the pattern may start a range (a literal or
// a path).
bool Grammar::pattern_without_range(bool& range_bound) {
    if (is_literal() || is_word("true") || is_word("false") || is_group(Delimiter::None)) {
        range_bound = true;
        skip_tree();
        return true;
    }
    if (is_lone('-')) {
        bump();
        // A minus sign is valid only before a number, which may also come from a macro fragment.
        if (!is_literal() && !is_group(Delimiter::None)) return expected("literal");
        range_bound = true;
        skip_tree();
        return true;
    }
    if (is_group(Delimiter::Parenthesis)) return comma_patterns("`,` or `)`");
    if (is_group(Delimiter::Bracket)) return comma_patterns("`,` or `]`");
    if (is_punct('&')) {  // one `&` at a time, as in types
        bump();
        if (is_word("mut")) bump();
        // Alternatives are not taken here, so in `&a | b` the `|` goes to the enclosing pattern.
        return pattern_no_alternatives();
    }
    if (is_word("_")) {
        bump();
        return true;
    }
    if (is_word("box")) {
        bump();
        return pattern_no_alternatives();
    }
    if (is_word("const") && is_group_at(pos() + 1, Delimiter::Brace)) {
        bump();
        skip_tree();
        range_bound = true;
        return true;
    }
    if (is_word("ref") || is_word("mut")) {  // `ref mut x @ sub`
        if (is_word("ref")) bump();
        if (is_word("mut")) bump();
        // The name must be read past to reach `@`, but its index is not needed.
        TokenIndex ignored;
        if (!name(ignored)) return false;
        if (!is_punct('@')) return true;
        bump();
        return pattern_no_alternatives();
    }
    if (is_punct('<') || is_op("::") || is_path_segment()) return path_pattern(range_bound);
    return expected("pattern");
}

// A binding `x`, `x @ sub`, a path, `Tuple(..)`, `Struct { .. }`, `m!(..)`.
bool Grammar::path_pattern(bool& range_bound) {
    TokenIndex start = pos();
    if (is_punct('<') ? !qualified_path(false) : !expr_path()) return false;
    // Exactly one token was consumed, so this can be a binding; `a::b @ sub` is not taken as one.
    bool single_ident = pos() == start + 1;
    if (is_punct('!') && !is_op("!=") && pos() + 1 < level_end() &&
        input_.kind(pos() + 1) == TokenKind::Open && !input_.is_open(pos() + 1, Delimiter::None)) {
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
    // A lone name or a path may be a constant, so `MIN..=MAX` has to remain possible.
    range_bound = true;
    return true;
}

// Serves both tuples and slices, as enter() works on either group. Empty lists and trailing commas
// pass because the end is tested before each pattern.
bool Grammar::comma_patterns(const char* closer) {
    TokenIndex outer = enter();
    while (!at_end()) {
        if (!pattern(true)) return false;
        if (!is_punct(',')) break;
        bump();
    }
    return leave(outer, closer);
}

bool Grammar::range_pattern_end(bool required) {
    // A missing end succeeds when it is optional; otherwise expected() records the error and
    // returns false.
    if (!can_begin_range_bound()) return !required || expected("range end");
    if (is_lone('-')) bump();
    if (is_literal() || is_group(Delimiter::None) || is_word("true") || is_word("false")) {
        skip_tree();
        return true;
    }
    if (is_punct('<')) return qualified_path(false);
    return expr_path();
}

// Must admit the same starts that range_pattern_end goes on to consume; a form added to one
// belongs in the other.
bool Grammar::can_begin_range_bound() const {
    return is_literal() || is_lone('-') || is_group(Delimiter::None) || is_punct('<') ||
           is_op("::") || is_path_segment() || is_word("true") || is_word("false");
}

}  // namespace vexa
