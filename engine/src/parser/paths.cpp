// Paths in types (`Vec<T>`, `Fn(A) -> B`), in expressions (`f::<A, B>`),
// qualified paths (`<T as Tr>::X`) and generic arguments.
#include "parser/grammar.h"

namespace vexa {

bool Grammar::more_type_path_segments() {
    while (is_op("::")) {
        bump(2);
        if (!type_path_segment()) return false;
    }
    return true;
}

// `Name`, `Name<...>`, `Name::<...>`, `Name(A) -> B`.
bool Grammar::type_path_segment() {
    if (!path_segment_ident()) return false;
    if (is_op("::") &&
        (is_punct_at(pos() + 2, '<') || is_group_at(pos() + 2, Delimiter::Parenthesis)))
        bump(2);
    if (is_punct('<')) return generic_args();
    if (is_group(Delimiter::Parenthesis)) return fn_sugar_args();
    return true;
}

bool Grammar::expr_path() {
    if (is_op("::")) bump(2);
    for (;;) {
        if (!path_segment_ident()) return false;
        if (!is_op("::")) return true;
        bump(2);
        if (is_punct('<')) {  // turbofish
            if (!generic_args()) return false;
            if (!is_op("::")) return true;
            bump(2);
        }
    }
}

// `<T>::X` or `<T as Tr>::X`, then more segments; in a type each segment
// may take generic arguments directly, in an expression only by turbofish.
bool Grammar::qualified_path(bool in_type) {
    if (!descend()) return false;
    bump();  // `<`
    if (!parse_type(true)) return false;
    if (is_word(Keyword::As)) {
        bump();
        if (!type_path()) return false;
    }
    if (!is_punct('>')) return expected("`as` or `>`");
    bump();
    if (!is_op("::")) return expected("`::`");
    while (is_op("::")) {
        bump(2);
        if (in_type) {
            if (!type_path_segment()) return false;
        } else {
            if (!path_segment_ident()) return false;
            if (is_op("::") && is_punct_at(pos() + 2, '<')) {
                bump(2);
                if (!generic_args()) return false;
            }
        }
    }
    ascend();
    return true;
}

// A lifetime, a type, a const argument, a binding `Item = T` or
// `Item<'a> = T`, or a constraint `Item: Bound` / `method(..): Send`.
bool Grammar::generic_arg() {
    if (is_lifetime() && !is_punct_at(lifetime_end(), '+')) {  // `'static + Send` is a type
        skip_lifetime();
        return true;
    }
    if (is_const_arg_start()) return const_arg();
    if (is_path_segment() && !(is_word(Keyword::Dyn) && dyn_is_keyword())) return type_or_binding_arg();
    return parse_type(true);
}

// After a first path segment, `=` or `:` makes it the name of an associated
// item; anything else continues a path type.
bool Grammar::type_or_binding_arg() {
    if (!descend() || !type_path_segment()) return false;
    if (is_lone('=')) {
        ascend();
        bump();
        return is_const_arg_start() ? const_arg() : parse_type(true);
    }
    if (is_lone(':')) {
        ascend();
        bump();
        return bounds(true);
    }
    if (!more_type_path_segments() || !after_type_path(true)) return false;
    ascend();
    return true;
}

// `(A, B) -> C` after a path segment, or `(..)` (return-type notation).
bool Grammar::fn_sugar_args() {
    TokenIndex outer = enter();
    if (is_op("..") && pos() + 2 == level_end()) {
        bump(2);
    } else if (!comma_list(&Grammar::any_type, &Grammar::at_end, "`,` or `)`")) {
        return false;
    }
    if (!leave(outer, "`,` or `)`")) return false;
    if (!is_op("->")) return true;
    bump(2);
    return parse_type(false);
}

bool Grammar::is_const_arg_start() const {
    return is_group(Delimiter::Brace) || is_literal() || is_lone('-') || is_word(Keyword::True) ||
           is_word(Keyword::False);
}

// A block, a literal, `-literal`, `true` or `false`.
bool Grammar::const_arg() {
    if (is_lone('-')) {
        bump();
        if (!is_literal() && !is_group(Delimiter::None)) return expected("literal");
    }
    skip_tree();
    return true;
}

bool Grammar::path_segment_ident() {
    if (!is_path_segment()) return expected("identifier");
    bump();
    return true;
}

}  // namespace vexa
