// Types: paths, references, pointers, slices, arrays, tuples, function
// pointers, trait objects, `impl Trait`, `!`, `_`, macros and fragments.
#include "parser/grammar.h"

namespace vexa {

bool Grammar::type_at_cursor(bool allow_plus) {
    if (is_group(Delimiter::None)) {
        // `$ty`; `$path`, which `!(..)` or `+ Send` may follow; `$lifetime + Send`
        skip_tree();
        return after_type_path(allow_plus);
    }
    if (is_group(Delimiter::Parenthesis)) return paren_or_tuple_type(allow_plus);
    if (is_group(Delimiter::Bracket)) return slice_or_array_type();
    if (is_punct('&')) return reference_type();
    if (is_punct('*')) return pointer_type();
    if (is_punct('<')) return qualified_path(true);
    if (is_punct('!')) {
        bump();
        return true;
    }
    if (is_punct('?') || is_lifetime())
        return trait_object(allow_plus);  // `?Sized + Tr`, `'a + Tr`
    if (is_word(Keyword::Underscore)) {
        bump();
        return true;
    }
    if (is_word(Keyword::Impl) || (is_word(Keyword::Dyn) && dyn_is_keyword())) {
        bump();
        return trait_object(allow_plus);
    }
    if (is_word(Keyword::For)) {
        if (!for_lifetimes()) return false;
        if (is_word(Keyword::Fn) || is_word(Keyword::Unsafe) || is_word(Keyword::Extern))
            return fn_pointer_type();
        return type_path() && more_trait_object_bounds(allow_plus);  // `for<'a> Tr<'a>`
    }
    if (is_word(Keyword::Fn) || is_word(Keyword::Unsafe) || is_word(Keyword::Extern))
        return fn_pointer_type();
    if (is_path_segment() || is_op("::")) return path_like_type(allow_plus);
    return expected("type");
}

// `()`, `(T)`, `(T,)`, `(A, B)`; `(Tr) + Send` as a trait object.
bool Grammar::paren_or_tuple_type(bool allow_plus) {
    TokenIndex outer = enter();
    if (at_end()) return leave(outer, "`)`");
    if (!parse_type(true)) return false;
    if (at_end()) {
        if (!leave(outer, "`)`")) return false;
        return !is_punct('+') || more_trait_object_bounds(allow_plus);
    }
    if (!is_punct(',')) return leave(outer, "`,` or `)`");
    bump();
    return comma_list(&Grammar::any_type, &Grammar::at_end, "`,` or `)`") && leave(outer, "`,` or `)`");
}

// `[T]` or `[T; N]`.
bool Grammar::slice_or_array_type() {
    TokenIndex outer = enter();
    if (!parse_type(true)) return false;
    if (!is_punct(';')) return leave(outer, "`;` or `]`");
    bump();
    return parse_expr(kExprPlain) && leave(outer, "`]`");
}

// `&'a mut T`. One `&` at a time, so `&&T` is two references.
bool Grammar::reference_type() {
    bump();
    if (is_lifetime()) skip_lifetime();
    if (is_word(Keyword::Mut)) bump();
    return parse_type(false);
}

bool Grammar::pointer_type() {
    bump();
    if (!is_word(Keyword::Const) && !is_word(Keyword::Mut)) return expected("`const` or `mut`");
    bump();
    return parse_type(false);
}

// After any `for<...>`: `unsafe extern "C" fn(a: u8, ...) -> T`.
bool Grammar::fn_pointer_type() {
    if (is_word(Keyword::Unsafe)) bump();
    if (is_word(Keyword::Extern)) {
        bump();
        if (is_literal() || is_group(Delimiter::None)) skip_tree();  // the ABI, or a `$literal` one
    }
    if (!is_word(Keyword::Fn)) return expected("`fn`");
    bump();
    if (!is_group(Delimiter::Parenthesis)) return expected("`(`");
    if (!comma_group(&Grammar::fn_pointer_param, "`,` or `)`")) return false;
    if (!is_op("->")) return true;
    bump(2);
    return parse_type(false);
}

// `T`, `name: T`, `_: T`, or `$pat: T`; a C variadic `...` in place of `T`.
bool Grammar::fn_pointer_param() {
    if (!outer_attributes(nullptr)) return false;
    bool may_name = is_name() || is_word(Keyword::Underscore) || is_group(Delimiter::None);
    if (may_name && is_lone_at(input_.next_tree(pos()), ':')) {
        skip_tree();
        bump();
    }
    if (is_op("...")) {  // C variadic, named or not
        bump(3);
        return true;
    }
    return parse_type(true);
}

// A path type, a macro in type position, or a bare trait object `Tr + Send`.
bool Grammar::path_like_type(bool allow_plus) { return type_path() && after_type_path(allow_plus); }

bool Grammar::after_type_path(bool allow_plus) {
    if (is_macro_bang()) {
        bump();
        skip_tree();
        return true;
    }
    return more_trait_object_bounds(allow_plus);
}

// `dyn`/`impl` bounds, or a bare trait object from its first bound on.
bool Grammar::trait_object(bool allow_plus) {
    if (!can_begin_bound()) return expected("trait bound");
    return bound() && more_trait_object_bounds(allow_plus);
}

bool Grammar::more_trait_object_bounds(bool allow_plus) {
    while (allow_plus && is_punct('+')) {
        bump();
        if (!can_begin_bound()) break;
        if (!bound()) return false;
    }
    return true;
}

// In the 2015 edition `dyn` is also a name; it is the keyword when a bound
// follows.
bool Grammar::dyn_is_keyword() const {
    TokenIndex next = pos() + 1;
    if (is_lifetime_at(next) || is_punct_at(next, '?') || is_punct_at(next, '~') ||
        is_op_at(next, "::"))
        return true;
    if (is_group_at(next, Delimiter::Parenthesis) || is_group_at(next, Delimiter::None) ||
        is_group_at(next, Delimiter::Bracket))
        return true;
    return is_path_segment_at(next) || is_word_at(next, Keyword::For) ||
           is_word_at(next, Keyword::Const);
}

bool Grammar::can_begin_type() const {
    if (is_punct('&') || is_punct('*') || is_punct('<') || is_punct('!') || is_punct('?') ||
        is_lifetime() || is_op("::"))
        return true;
    if (is_group(Delimiter::Parenthesis) || is_group(Delimiter::Bracket) ||
        is_group(Delimiter::None))
        return true;
    if (is_path_segment()) return true;
    switch (keyword()) {
    case Keyword::Underscore:
    case Keyword::Impl:
    case Keyword::Dyn:
    case Keyword::For:
    case Keyword::Fn:
    case Keyword::Unsafe:
    case Keyword::Extern: return true;
    default: return false;
    }
}

}  // namespace vexa
