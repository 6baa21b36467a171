// The item itself: attributes, visibility, the struct, enum or union with
// its fields and variants.
#include "parser/parser.h"

#include "parser/grammar.h"

namespace vexa {

// The grammar writes into `outcome.item` while it parses, so the item and the error belong to the
// same run of one Grammar.
ParseOutcome parse_item(const Input& input) {
    ParseOutcome outcome;
    Grammar grammar(input, outcome.item);
    if (!grammar.parse_whole_item()) {
        // Attributes, fields or variants may already be stored when a later token fails, so the
        // half-filled item is replaced by an empty one.
        outcome.item = Item();
        outcome.error = grammar.error();
    }
    return outcome;
}

bool Grammar::parse_whole_item() {
    enter_whole_fragments();  // an item handed over as one `$item`
    if (!outer_attributes(&item_.attributes)) return false;
    if (!visibility()) return false;
    if (!item_body()) return false;
    // A body that parsed well may still leave tokens, as in `struct A; x y`; the message then runs
    // from `x` to the last record of the level.
    if (!at_end()) return fail("unexpected token after the item", pos(), level_end() - 1);
    return true;
}

bool Grammar::item_body() {
    if (is_word(Keyword::Struct)) {
        bump();
        item_.kind = DataKind::Struct;
        return name(item_.name) && struct_body();
    }
    if (is_word(Keyword::Enum)) {
        bump();
        item_.kind = DataKind::Enum;
        return name(item_.name) && enum_body();
    }
    // `union` is otherwise a name, but nothing else could stand here.
    if (is_word(Keyword::Union)) {
        bump();
        item_.kind = DataKind::Union;
        return name(item_.name) && union_body();
    }
    return expected("`struct`, `enum` or `union`");
}

bool Grammar::struct_body() {
    if (is_punct('<') && !generic_params()) return false;
    // Parentheses are tested before the where clause because a tuple struct puts its clause after
    // the fields: `struct A<T>(T) where T: Copy;`.
    if (is_group(Delimiter::Parenthesis)) {
        if (!tuple_fields(item_.fields)) return false;
        // Remembered before `where_clause` moves past the word, so that the message stops offering
        // `where` once one was read. `where_clause` itself succeeds when there is none.
        bool has_where = is_word(Keyword::Where);
        if (!where_clause()) return false;
        return expect_lone(';', has_where ? "`;`" : "`where` or `;`");
    }
    bool has_where = is_word(Keyword::Where);
    if (!where_clause()) return false;
    if (is_group(Delimiter::Brace)) return named_fields(item_.fields);
    if (is_punct(';')) {
        bump();
        item_.fields = {FieldsKind::Unit, static_cast<uint32_t>(item_.fields_storage.size()), 0};
        return true;
    }
    return expected(has_where ? "`{` or `;`" : "`where`, `{`, `(` or `;`");
}

bool Grammar::enum_body() {
    if (is_punct('<') && !generic_params()) return false;
    if (!where_clause()) return false;
    if (!is_group(Delimiter::Brace))
        return expected(is_word(Keyword::Where) ? "`{`" : "`where` or `{`");
    return comma_group(&Grammar::variant, "`,` or `}`");
}

bool Grammar::union_body() {
    if (is_punct('<') && !generic_params()) return false;
    if (!where_clause()) return false;
    if (!is_group(Delimiter::Brace)) return expected("`where` or `{`");
    return named_fields(item_.fields);
}

bool Grammar::variant() {
    if (!outer_attributes(nullptr) || !visibility()) return false;
    Variant v;
    if (!name(v.name)) return false;
    // Every variant starts as a unit with an empty run at the end of the storage, and a field
    // group overwrites it. After `A(u8, u16)` as first variant, a plain `B` keeps {Unit, 2, 0}.
    v.fields = {FieldsKind::Unit, static_cast<uint32_t>(item_.fields_storage.size()), 0};
    if (is_group(Delimiter::Parenthesis)) {
        if (!tuple_fields(v.fields)) return false;
    } else if (is_group(Delimiter::Brace)) {
        if (!named_fields(v.fields)) return false;
    }
    // The expression is parsed only to check it and move past it; the variant keeps nothing of it.
    if (is_lone('=')) {  // the discriminant
        bump();
        if (!parse_expr(kExprPlain)) return false;
    }
    item_.variants.push_back(v);
    return true;
}

bool Grammar::named_fields(Fields& out) { return field_list(FieldsKind::Named, &Grammar::named_field, "`,` or `}`", out); }

bool Grammar::tuple_fields(Fields& out) {
    return field_list(FieldsKind::Unnamed, &Grammar::tuple_field, "`,` or `)`", out);
}

// The fields of one group, appended to the item's field storage; `out` is
// their run of it.
bool Grammar::field_list(FieldsKind kind, Rule field, const char* closer, Fields& out) {
    // Taken before the fields are pushed, so the growth of the storage is the count: with two
    // fields stored, `B { x: u8, y: u8, z: u8 }` gets first 2 and count 3. The run is an index,
    // not a pointer, so it stays valid as the storage grows for later variants.
    uint32_t first = static_cast<uint32_t>(item_.fields_storage.size());
    if (!comma_group(field, closer)) return false;
    out = {kind, first, static_cast<uint32_t>(item_.fields_storage.size()) - first};
    return true;
}

bool Grammar::named_field() {
    Field field;
    TokenIndex field_name;
    if (!field_prefix() || !name(field_name) || !expect_lone(':', "`:`") || !field_type(field)) return false;
    field.name = field_name;
    // `field.type` has already ended before the `=`, so the default is checked but belongs neither
    // to the type nor to the stored field.
    if (is_lone('=')) {  // a default value
        bump();
        if (!parse_expr(kExprPlain)) return false;
    }
    item_.fields_storage.push_back(field);
    return true;
}

bool Grammar::tuple_field() {
    Field field;
    if (!field_prefix() || !field_type(field)) return false;
    item_.fields_storage.push_back(field);
    return true;
}

// What may stand before any field: attributes, a visibility, `unsafe`.
bool Grammar::field_prefix() { return outer_attributes(nullptr) && visibility() && unsafe_field_marker(); }

// Records the type as a half-open range of token indices: `Vec<T>` beginning at 5 ends at 9, the
// index after `>`.
bool Grammar::field_type(Field& field) {
    field.type.begin = pos();
    if (!parse_type(true)) return false;
    field.type.end = pos();
    return true;
}

// `unsafe` before a field, unless it begins a type such as `unsafe fn()`.
bool Grammar::unsafe_field_marker() {
    if (is_word(Keyword::Unsafe) && !is_word_at(pos() + 1, Keyword::Fn) &&
        !is_word_at(pos() + 1, Keyword::Extern))
        bump();
    // True whether or not a marker was there, so that `field_prefix` can chain it; a failure here
    // would reject ordinary fields.
    return true;
}

bool Grammar::name(TokenIndex& out) {
    if (!is_name()) return expected("identifier");
    out = pos();
    bump();
    return true;
}

// Reads elements until `closed` holds, so an empty list and a trailing comma both pass, while a
// leading comma fails in `element`. After an element without a comma, a null `closer` ends the
// list quietly and leaves the next token to the caller; otherwise the list must be closed there,
// or `closer` is reported as expected.
bool Grammar::comma_list(Rule element, Test closed, const char* closer) {
    while (!(this->*closed)()) {
        if (!(this->*element)()) return false;
        if (is_punct(',')) {
            bump();
        } else if (!closer || (this->*closed)()) {
            break;
        } else {
            return expected(closer);
        }
    }
    return true;
}

bool Grammar::skip_name() {
    if (!is_name()) return expected("identifier");
    bump();
    return true;
}

// `what` is only the wording of the message and may name more than `c`, as when `struct_body` asks
// for `;` but reports "`where` or `;`".
bool Grammar::expect_lone(char c, const char* what) {
    if (!is_lone(c)) return expected(what);
    bump();
    return true;
}

bool Grammar::visibility() {
    // Tested before `pub`, because a fragment's group stands at the cursor and hides the word
    // inside it.
    if (is_visibility_fragment()) {
        skip_tree();
        return true;
    }
    if (!is_word(Keyword::Pub)) return true;
    bump();
    // In `struct S(pub (u8, u16));` the parentheses after `pub` are the field's type, so they are
    // left for `field_type` to read.
    if (!is_group(Delimiter::Parenthesis) || !is_visibility_restriction()) return true;
    TokenIndex outer = enter();
    if (is_word(Keyword::In)) {
        bump();
        TokenRange path;
        if (!attribute_path(path)) return false;
    } else {
        bump();  // crate, self or super
    }
    return leave(outer, "`)`");
}

// A `$vis` fragment: a None-delimited group that is empty (no visibility)
// or starts with `pub`, possibly inside further such groups. No type can
// start that way, so `($vis $ty)` and `($ty)` both read right.
bool Grammar::is_visibility_fragment() const {
    if (!is_group(Delimiter::None)) return false;
    TokenIndex i = pos();
    // Steps inward one group at a time. With an open at 3 and its close at 4 the group is empty;
    // with opens at 3 and 4 and `pub` at 5, the loop stops at 5 and the keyword decides.
    while (input_.is_open(i, Delimiter::None)) {
        if (i + 1 == input_.close_of(i)) return true;
        ++i;
    }
    return keyword_at(i) == Keyword::Pub;
}

// At the `(` after `pub`: `(crate)`, `(self)`, `(super)` or `(in path)`.
bool Grammar::is_visibility_restriction() const {
    TokenIndex first = pos() + 1;
    TokenIndex close = input_.close_of(pos());
    if (first == close) return false;
    if (keyword_at(first) == Keyword::In) return true;
    // The keyword must be all there is: in `(crate)` with `(` at 7, `crate` is at 8 and the close
    // at 9. `(crate::A)` is longer and so a type. `in` needs no such test, since no type begins
    // with it.
    return first + 1 == close &&
           (keyword_at(first) == Keyword::Crate || keyword_at(first) == Keyword::SelfValue ||
            keyword_at(first) == Keyword::Super);
}

}  // namespace vexa
