#include "derives/import_path.h"

#include "lexical/literal.h"
#include "model/abort.h"
#include "model/identifier.h"

namespace vexa {

namespace {

const char kAttributeNotStr[] = "#[vexa_traits] attribute value must be a str";

const Template kAnonConst{
    "#[allow(non_upper_case_globals, unused_qualifications)]"
    "const _: () = {"
    "    #[allow(clippy::useless_attribute)]"
    "    #[allow(rust_2018_idioms)]"
    "    extern crate vexa_traits as _vexa_traits;"
    "    $ITEMS"
    "};"};

// What came through a macro's fragment (`$value:literal`, `$path:path`)
// arrives in invisible groups; look through them to the tokens.
TokenRange without_invisible_groups(const Input& tokens, TokenRange range) {
    // A group is opened only when it spans the whole range. A literal inside two nested groups
    // takes two passes to reach, while a group followed by another token stays as it is.
    while (range.end > range.begin && tokens.is_open(range.begin, Delimiter::None) &&
           tokens.next_tree(range.begin) == range.end)
        range = tokens.contents(range.begin);
    return range;
}

// The single identifier `helper`, raw or not, as written or as a `$path`
// fragment (the parser has already looked into a `$meta` one).
bool is_helper_path(const Input& tokens, TokenRange path, Str helper) {
    path = without_invisible_groups(tokens, path);
    return path.end == path.begin + 1 && tokens.kind(path.begin) == TokenKind::Ident &&
           tokens.text(path.begin) == helper;
}

}  // namespace

VexaTraits::VexaTraits(const DeriveInput& input, Str helper_attribute)
    : import_ident(ident_op("_vexa_traits")) {
    const Input& tokens = input.tokens;
    for (const Attribute& attribute : input.item.attributes) {
        if (!is_helper_path(tokens, attribute.path, helper_attribute)) continue;
        if (attribute.form != AttributeForm::NameValue) abort_expansion(kAttributeNotStr);
        TokenRange value = without_invisible_groups(tokens, attribute.value);
        if (value.end != value.begin + 1 || tokens.kind(value.begin) != TokenKind::Literal)
            abort_expansion(kAttributeNotStr);
        Maybe<Text> text = string_literal_value(tokens.text(value.begin));
        if (!text) abort_expansion(kAttributeNotStr);
        const Str kept = input.texts.keep(static_cast<Text&&>(*text));
        import_ident = identifier(kept, value.begin, input.identifier_rules);
        is_explicit = true;
        return;
    }
}

void open_anon_const(OpBuffer& out) { kAnonConst.emit_before(out, Bindings(), Slot::Items); }

void close_anon_const(OpBuffer& out) { kAnonConst.emit_after(out, Bindings(), Slot::Items); }

}  // namespace vexa
