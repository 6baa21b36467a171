// How the generated code names the trait library: the import path read from
// the helper attribute, and the wrapper around the generated items.
#pragma once

#include "derives/derive_input.h"
#include "quote/template.h"

namespace vexa {

// Writes the frame of anon_const_trick, before and after its items.
void open_anon_const(OpBuffer& out);
void close_anon_const(OpBuffer& out);

// The items that `emit_items` writes into `out`, enclosed in an anonymous
// constant that declares `extern crate vexa_traits as _vexa_traits;`. The
// items go straight into `out`, never built apart and copied in.
template <class EmitItems>
void anon_const_trick(OpBuffer& out, EmitItems&& emit_items) {
    open_anon_const(out);
    emit_items();
    close_anon_const(out);
}

class VexaTraits {
public:
    // Reads the item's own `#[helper_attribute = "..."]` (`vexa_traits`, the
    // row's helper); aborts on a malformed one.
    VexaTraits(const DeriveInput& input, Str helper_attribute);

    Op import_ident;  // IMPORT, bound by value wherever a template writes it
    bool is_explicit = false;

    // The items that `emit_items` writes into `out`: as they are when the
    // path was given, else enclosed by anon_const_trick.
    template <class EmitItems>
    void wrap(OpBuffer& out, EmitItems&& emit_items) const {
        if (is_explicit)
            emit_items();
        else
            anon_const_trick(out, emit_items);
    }
};

}  // namespace vexa
