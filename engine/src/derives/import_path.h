// How the generated code names the trait library: the import path read from
// the helper attribute, and the wrapper around the generated items.
#pragma once

#include "derives/derive_input.h"
#include "model/template.h"

namespace vexa {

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

}  // namespace vexa
