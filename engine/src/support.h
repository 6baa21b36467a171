// What the derives share: the parsed item bundle, the import path of the
// trait library with its wrapper, newtype detection, and the identifier
// constructor.
#pragma once

#include <optional>

#include "item.h"
#include "template.h"

namespace vexa {

// Everything one expansion reads, and where it keeps the texts it makes.
struct DeriveInput {
    const Input& tokens;
    const Item& item;
    TextStore& texts;
};

// An identifier from text; aborts unless the text is an identifier. The text
// must live as long as the output (a literal or a TextStore entry).
Op identifier(std::string_view text, TokenIndex span);

// How the generated code names the trait library.
class VexaTraits {
public:
    // Reads the item's own `#[vexa_traits = "..."]`; aborts on a malformed one.
    explicit VexaTraits(const DeriveInput& input);

    Op import_ident;
    bool is_explicit = false;

    // IMPORT, as a placeholder value.
    OpsView view() const { return {&import_ident, 1}; }
    void append_to(TokenStream& out) const { out.push(import_ident); }
    // The items as they are when the path was given, else in anon_const_trick.
    TokenStream wrap(TokenStream items) const;
    // The same wrapper written around the items that are emitted into `out`
    // between the two calls.
    void open_wrapper(TokenStream& out) const;
    void close_wrapper(TokenStream& out) const;
};

TokenStream anon_const_trick(TokenStream items);

// The type of a tuple struct's single field; aborts on a struct with exactly
// one named field.
std::optional<TokenRange> newtype_inner(const DeriveInput& input);

extern const char kNotNewtype[];

}  // namespace vexa
