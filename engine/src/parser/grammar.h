// The grammar of struct, enum and union items as a recursive-descent parser
// over the input records. Every rule returns false once it has recorded the
// parse's (first and only) error; the callers then return at once.
//
// The rules live in one file per area: parser.cpp (the item, its fields and
// variants, visibility, comma lists), attributes.cpp, generics.cpp
// (parameters, where clauses, bounds), types.cpp, paths.cpp (paths and
// generic arguments), expressions.cpp and patterns.cpp.
//
// Wherever macro_rules can substitute a fragment, the rules accept the
// invisible group (Delimiter::None) that rustc hands over for it: `$ty`,
// `$path`, `$lifetime`, `$expr`, `$literal`, `$block`, `$pat`, `$vis`,
// `$meta` and `$item` (`$ident` and `$tt` arrive as plain tokens).
#pragma once

#include "model/item.h"
#include "parser/cursor.h"

namespace vexa {

// Restrictions on an expression, as rustc applies them by position.
enum ExprFlags : unsigned {
    kExprPlain = 0,
    kNoStructLiteral = 1,  // the condition of `if`/`while`, a `match` scrutinee
    kAllowLet = 2,         // `let PAT = EXPR` in an `if`/`while` condition
};

struct BinaryOperator;  // expressions.cpp

// A rule on the recursive path compiled into each of its callers, even at the
// crate's -Og, which inlines little on its own: every call there is a frame at
// every nesting level (ARCHITECTURE.md, "Stack"). One that a single file calls
// is defined there and only declared here.
#if defined(__GNUC__)
#define VEXA_FOLDED __attribute__((always_inline)) inline
#elif defined(_MSC_VER)
#define VEXA_FOLDED __forceinline
#else
#define VEXA_FOLDED inline
#endif

class Grammar : public Cursor {
public:
    Grammar(const Input& input, Item& item) : Cursor(input), item_(item) {}

    // The whole input as exactly one item.
    bool parse_whole_item();

private:
    // ---- the item: parser.cpp -----------------------------------------------
    bool item_body();
    bool struct_body();
    bool enum_body();
    bool union_body();
    bool named_fields(Fields& out);
    bool named_field();
    bool tuple_fields(Fields& out);
    bool tuple_field();
    bool field_prefix();
    bool field_type(Field& field);
    bool variant();
    bool unsafe_field_marker();
    bool name(TokenIndex& out);
    // Elements separated by `,`, a trailing one allowed, until `closed()`.
    // After an element, a token that is neither `,` nor the close is an
    // error naming `closer`; with no `closer` the list ends there instead.
    using Rule = bool (Grammar::*)();
    using Test = bool (Grammar::*)() const;
    bool comma_list(Rule element, Test closed, const char* closer);
    // The group at the cursor as a comma list, e.g. `closer` "`,` or `)`".
    VEXA_FOLDED bool comma_group(Rule element, const char* closer) {
        TokenIndex outer = enter();
        return comma_list(element, &Grammar::at_end, closer) && leave(outer, closer);
    }
    bool field_list(FieldsKind kind, Rule field, const char* closer, Fields& out);
    bool at_closing_angle() const { return is_punct('>'); }
    bool at_closing_bar() const { return is_punct('|'); }
    bool skip_name();
    bool expect_lone(char c, const char* what);
    // An optional visibility. In a tuple field `pub (T)` is `pub` and a
    // parenthesized type unless the parentheses hold a restriction.
    bool visibility();
    bool is_visibility_fragment() const;
    bool is_visibility_restriction() const;

    // ---- attributes: attributes.cpp -----------------------------------------
    // Outer attributes; kept in `out` when given, checked and dropped if not.
    bool outer_attributes(Array<Attribute>* out);
    bool attribute(Array<Attribute>* out);
    bool attribute_content(Attribute& attribute);
    bool attribute_path(TokenRange& out);

    // ---- generics: generics.cpp ---------------------------------------------
    // `<...>` at the cursor.
    VEXA_FOLDED bool generic_params() { return angle_list(&Grammar::generic_param); }
    // `<`, elements separated by `,` (a trailing one allowed), `>`.
    // Not a level of its own: every element that can nest (a type, a bound,
    // a const argument) counts its own, so `Vec<Vec<u8>>` is two levels deep.
    VEXA_FOLDED bool angle_list(Rule element) {
        bump();  // `<`
        if (!comma_list(element, &Grammar::at_closing_angle, "`,` or `>`")) return false;
        bump();  // `>`, possibly the first half of `>>` or `>=`
        return true;
    }
    bool generic_param();
    bool const_param_default();
    bool where_clause();  // optional
    bool where_predicate();
    bool ends_where_clause() const;
    VEXA_FOLDED bool for_lifetimes() {  // optional `for<...>`
        if (!is_word(Keyword::For) || !is_punct_at(pos() + 1, '<')) return true;
        bump();
        return generic_params();
    }
    bool bounds(bool allow_plus);  // possibly empty, trailing `+` allowed
    bool bound();
    VEXA_FOLDED bool trait_bound();
    bool bound_modifiers();
    bool use_bound();
    bool use_bound_arg();
    bool lifetime_bounds();
    bool can_begin_bound() const;

    // ---- types: types.cpp ---------------------------------------------------
    // A type; `allow_plus` admits `A + B` trait objects (rustc's Type as
    // against TypeNoBounds).
    VEXA_FOLDED bool parse_type(bool allow_plus) {
        if (!descend() || !type_at_cursor(allow_plus)) return false;
        ascend();
        return true;
    }
    bool any_type() { return parse_type(true); }  // as a list element
    bool type_at_cursor(bool allow_plus);
    bool paren_or_tuple_type(bool allow_plus);
    bool slice_or_array_type();
    bool reference_type();
    bool pointer_type();
    bool fn_pointer_type();
    bool fn_pointer_param();
    VEXA_FOLDED bool path_like_type(bool allow_plus);
    bool after_type_path(bool allow_plus);  // a macro's `!(..)`, or `+ Bound`
    bool trait_object(bool allow_plus);  // at the first bound
    VEXA_FOLDED bool more_trait_object_bounds(bool allow_plus);
    bool can_begin_type() const;
    bool dyn_is_keyword() const;

    // ---- paths and generic arguments: paths.cpp -----------------------------
    // A path, or a `$path` fragment (no more segments can follow one).
    VEXA_FOLDED bool type_path() {
        if (is_group(Delimiter::None)) {
            skip_tree();
            return true;
        }
        if (is_op("::")) bump(2);
        return type_path_segment() && more_type_path_segments();
    }
    bool type_path_segment();
    bool more_type_path_segments();  // `::Segment` after a segment
    bool expr_path();                   // `a::b::<T>::c`
    bool qualified_path(bool in_type);  // `<T as Tr>::A::B`
    // `<...>` at the cursor.
    VEXA_FOLDED bool generic_args() { return angle_list(&Grammar::generic_arg); }
    bool generic_arg();
    VEXA_FOLDED bool type_or_binding_arg();  // `Item = T`, `Item<'a>: Bound`, or a path type
    bool fn_sugar_args();  // `(A, B) -> C` or `(..)`
    bool is_const_arg_start() const;
    bool const_arg();  // literal, `-literal`, `true`/`false` or a block
    bool path_segment_ident();

    // ---- expressions: expressions.cpp ---------------------------------------
    VEXA_FOLDED bool parse_expr(unsigned flags) { return expr_with_precedence(0, flags); }
    // Operators binding at least `min_precedence`; 0 admits every one.
    bool expr_with_precedence(int min_precedence, unsigned flags);
    bool prefix_expr(unsigned flags);
    VEXA_FOLDED bool operand_expr(unsigned flags);
    VEXA_FOLDED bool primary_expr(unsigned flags);
    // Failed, parsed, or NotMine for the words that begin a path instead.
    enum class KeywordExpr : uint8_t { Failed, Parsed, NotMine };
    KeywordExpr keyword_expr(unsigned flags);
    VEXA_FOLDED bool postfix_exprs();
    bool dot_suffix();
    bool path_expr(unsigned flags);
    bool closure(unsigned flags);
    bool closure_params();
    bool closure_param();
    bool if_expr();
    bool match_expr();
    bool while_expr();
    bool for_expr();
    bool loop_or_labeled();
    bool jump_expr(unsigned flags);  // return, break, continue, yield, become
    bool let_expr();
    bool block();                          // a `{...}` group, any contents
    // At a `(` group: `()`, `(a)`, `(a,)`, `(a, b)`, or call arguments.
    VEXA_FOLDED bool comma_exprs(const char* closer) {
        return comma_group(&Grammar::plain_expr, closer);
    }
    bool plain_expr() { return parse_expr(kExprPlain); }  // as a list element
    bool array_expr();
    bool can_begin_expr(unsigned flags) const;
    // The binary operator at the cursor, longest match; null if none.
    const BinaryOperator* binary_operator() const;

    // ---- patterns: patterns.cpp ---------------------------------------------
    bool pattern(bool top_alternatives);
    VEXA_FOLDED bool pattern_no_alternatives();
    bool pattern_primary();
    bool path_pattern();
    // After a pattern's path: `(..)`, `{ .. }`, `!(..)`, `@ sub` or a range.
    bool after_pattern_path(bool single_ident);
    bool range_pattern_rest();  // `..=b`, `..b`, `..` after a range bound
    VEXA_FOLDED bool comma_patterns(const char* closer);  // the group at the cursor
    bool any_pattern() { return pattern(true); }  // as a list element
    bool range_pattern_end(bool required);
    bool can_begin_range_bound() const;

    Item& item_;
};

}  // namespace vexa
