// The steps every newtype forwarding derive runs around its own impl.
#pragma once

#include "derives/derive_input.h"
#include "model/template.h"

namespace vexa {

// NAME and INNER of a newtype; aborts when the item is none.
struct Newtype {
    Op name;
    TokenStream inner;

    explicit Newtype(const DeriveInput& input);
    // NAME and INNER bound; INNER is a view of `inner`, so the newtype outlives the emits.
    Bindings bindings(GroupOutput groups) const;
};

using BuildImpl = void (*)(TokenStream& out, const Bindings& bindings);

// Newtype detection, then the import path, then `build` with NAME, INNER and
// IMPORT bound, then the wrapper.
TokenStream expand_forwarding(const DeriveInput& input, BuildImpl build);

}  // namespace vexa
