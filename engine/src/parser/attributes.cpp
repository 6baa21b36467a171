// Outer attributes `#[path]`, `#[path(...)]`, `#[path = expression]`, with
// `#[unsafe(...)]` around any of them and `$meta` fragments inside.
#include "parser/grammar.h"

namespace vexa {

// Reads on until something other than `#` comes, so no attribute at all also succeeds. With a null
// out they are checked but not kept.
bool Grammar::outer_attributes(Array<Attribute>* out) {
    while (is_punct('#')) {
        if (is_punct_at(pos() + 1, '!')) {
            // The error covers `#![...]` up to its closing bracket, or just `#!` when no bracket
            // group follows.
            TokenIndex end =
                is_group_at(pos() + 2, Delimiter::Bracket) ? input_.close_of(pos() + 2) : pos() + 1;
            return fail("an inner attribute is not permitted in this context", pos(), end);
        }
        if (!attribute(out)) return false;
    }
    return true;
}

// An attribute counts as a nesting level: expressions hold attributes whose
// values are expressions.
bool Grammar::attribute(Array<Attribute>* out) {
    if (!descend()) return false;
    Attribute attribute{};
    attribute.pound = pos();
    bump();
    if (!is_group(Delimiter::Bracket)) return expected("`[`");
    attribute.brackets = pos();
    // Taken while the cursor is still on the `[`: leave_to steps past this record, whatever was
    // entered in between.
    TokenIndex close = input_.close_of(pos());
    TokenIndex outer = enter();
    enter_whole_fragments();
    // The wrapper is not recorded: `#[unsafe(a = b)]` gives the same form as `#[a = b]`.
    if (is_word(Keyword::Unsafe) && is_group_at(pos() + 1, Delimiter::Parenthesis)) {
        bump();
        TokenIndex in_brackets = enter();
        if (!attribute_content(attribute) || !leave(in_brackets, "`)`")) return false;
    } else if (!attribute_content(attribute)) {
        return false;
    }
    if (!leave_to(close, outer, "`]`")) return false;
    if (out) out->push_back(attribute);
    ascend();
    return true;
}

bool Grammar::attribute_content(Attribute& attribute) {
    if (!attribute_path(attribute.path)) return false;
    if (at_end()) {
        attribute.form = AttributeForm::Path;
        attribute.value = {attribute.path.end, attribute.path.end};
        return true;
    }
    // The value takes in both delimiters. An invisible group is no list and ends in the error
    // below.
    if (is_open() && !is_group(Delimiter::None)) {
        attribute.form = AttributeForm::List;
        attribute.value = {pos(), input_.next_tree(pos())};
        skip_tree();
        return true;
    }
    // An `=` that starts a longer operator is not lone, so `#[a == b]` is refused here.
    if (!is_lone('=')) return expected("`=`, `(`, `[`, `{` or `]`");
    bump();
    attribute.form = AttributeForm::NameValue;
    attribute.value.begin = pos();
    if (!parse_expr(kExprPlain)) return false;
    attribute.value.end = pos();
    return true;
}

// A simple path `a::b` (no generic arguments), or a `$path` fragment.
bool Grammar::attribute_path(TokenRange& out) {
    out.begin = pos();
    if (is_group(Delimiter::None)) {
        skip_tree();
        out.end = pos();
        return true;
    }
    // begin is already set, so a leading `::` belongs to the range: `::a::b` is six records. A
    // segment must follow each `::`, so `a::` fails.
    if (is_op("::")) bump(2);
    for (;;) {
        if (!is_path_segment()) return expected("identifier");
        bump();
        if (!is_op("::")) break;
        bump(2);
    }
    out.end = pos();
    return true;
}

}  // namespace vexa
