// Generic parameters, where clauses and bounds.
#include "parser/grammar.h"

namespace vexa {

// Checks generic parameters, where predicates and bounds by advancing the cursor, without storing
// anything. This rule is the element that angle_list repeats, as where_predicate is for
// where_clause; both lead into bounds or lifetime_bounds. bounds counts the nesting level and
// hands each entry to bound, which ends in type_path unless the entry is a lifetime, a fragment or
// a `use<..>`.
bool Grammar::generic_param() {
    if (!outer_attributes(nullptr)) return false;
    if (is_lifetime()) {
        skip_lifetime();
        if (!is_lone(':')) return true;
        bump();
        return lifetime_bounds();
    }
    if (is_word(Keyword::Const)) {
        bump();
        // The type is required for a const parameter; only the default after it is optional.
        if (!skip_name() || !expect_lone(':', "`:`") || !parse_type(true)) return false;
        if (!is_lone('=')) return true;
        bump();
        return const_param_default();
    }
    if (!is_name()) return expected("lifetime, `const` or identifier");
    bump();
    if (is_lone(':')) {
        bump();
        if (!bounds(true)) return false;
    }
    if (!is_lone('=')) return true;
    bump();
    return parse_type(true);
}

// `= 3`, `= -3`, `= { N + 1 }`, `= N` or `= a::B`.
bool Grammar::const_param_default() {
    // The default is not a full expression: in `= N + 1` only `N` is read, and the enclosing list
    // then refuses the `+`.
    if (is_const_arg_start()) return const_arg();
    if (is_group(Delimiter::None)) {
        skip_tree();
        return true;
    }
    if (is_path_segment() || is_op("::")) return expr_path();
    return expected("a literal, a block or a path");
}

bool Grammar::where_clause() {
    if (!is_word(Keyword::Where)) return true;
    bump();
    // With no closer, the list ends quietly at the first token that cannot continue it, and the
    // caller judges what follows.
    return comma_list(&Grammar::where_predicate, &Grammar::ends_where_clause, nullptr);
}

bool Grammar::ends_where_clause() const { return !is_lifetime() && !can_begin_type(); }

bool Grammar::where_predicate() {
    if (is_lifetime()) {
        skip_lifetime();
        return expect_lone(':', "`:`") && lifetime_bounds();
    }
    // The colon is required, but the bounds after it may be empty, as in `T:`.
    if (!for_lifetimes() || !parse_type(false) || !expect_lone(':', "`:`")) return false;
    return bounds(true);
}

bool Grammar::bounds(bool allow_plus) {
    if (!descend()) return false;
    if (can_begin_bound()) {
        if (!bound()) return false;
        while (allow_plus && is_punct('+')) {
            bump();
            // Leaves the loop instead of returning, so that ascend() still runs.
            if (!can_begin_bound()) break;  // a trailing `+`
            if (!bound()) return false;
        }
    }
    ascend();
    return true;
}

bool Grammar::bound() {
    if (is_lifetime()) {
        skip_lifetime();
        return true;
    }
    if (is_group(Delimiter::None)) {
        skip_tree();
        return true;
    }
    if (is_word(Keyword::Use) && is_punct_at(pos() + 1, '<')) return use_bound();
    if (is_group(Delimiter::Parenthesis)) {
        TokenIndex outer = enter();
        // Parentheses hold a single trait bound; a lifetime is refused here with an error of its
        // own.
        if (is_lifetime())
            return fail("a lifetime bound cannot be parenthesized", pos(), pos() + 1);
        return trait_bound() && leave(outer, "`)`");
    }
    return trait_bound();
}

// `for<'a>`, modifiers and a path: `?Sized`, `for<'a> Fn(&'a u8)`,
// `~const Tr`, `async Fn()`, `[const] Tr`.
bool Grammar::trait_bound() {
    // The binder may stand on either side of the modifiers, as in `for<'a> async Fn(&'a u8)` and
    // `?for<'a> Tr<'a>`; each call is a no-op when there is none.
    if (!for_lifetimes() || !bound_modifiers() || !for_lifetimes()) return false;
    return type_path();
}

bool Grammar::bound_modifiers() {
    // The close lying two past the open means exactly one record inside: open at 7, `const` at 8,
    // close at 9.
    if (is_group(Delimiter::Bracket) && pos() + 2 == input_.close_of(pos()) &&
        keyword_at(pos() + 1) == Keyword::Const) {
        skip_tree();
    } else if (is_punct('~') && is_word_at(pos() + 1, Keyword::Const)) {
        bump(2);
    } else if (is_word(Keyword::Const)) {
        bump();
    }
    // `async` is a modifier only when a path follows; otherwise it is left to be read as the path
    // itself.
    if (is_word(Keyword::Async) && (is_path_segment_at(pos() + 1) || is_op_at(pos() + 1, "::") ||
                                     is_group_at(pos() + 1, Delimiter::None)))
        bump();
    if (is_punct('?') || is_punct('!')) bump();
    return true;
}

// Precise capturing: `use<'a, T, Self>`.
bool Grammar::use_bound() {
    bump();  // `use`
    // angle_list skips its first record unchecked; bound() has already seen the `<`.
    return angle_list(&Grammar::use_bound_arg);
}

bool Grammar::use_bound_arg() {
    if (is_lifetime()) {
        skip_lifetime();
    } else if (is_path_segment()) {
        bump();
    } else {
        return expected("lifetime or generic parameter");
    }
    return true;
}

// `'a + 'b`, possibly empty, trailing `+` allowed.
bool Grammar::lifetime_bounds() {
    // In `'a + T` the loop stops at `T` and still succeeds, leaving the caller to refuse it.
    while (is_lifetime()) {
        skip_lifetime();
        if (!is_punct('+')) break;
        bump();
    }
    return true;
}

// Has to cover each start that bound() takes, since bounds() treats a false answer as the end of
// the list, not as an error.
bool Grammar::can_begin_bound() const {
    if (is_lifetime() || is_punct('?') || is_punct('~') || is_punct('!') || is_op("::"))
        return true;
    if (is_group(Delimiter::Parenthesis) || is_group(Delimiter::Bracket) ||
        is_group(Delimiter::None))
        return true;
    return is_path_segment() || is_word(Keyword::For) || is_word(Keyword::Use) ||
           is_word(Keyword::Const);
}

}  // namespace vexa
