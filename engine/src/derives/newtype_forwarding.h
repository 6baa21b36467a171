// The steps every newtype forwarding derive runs around its own impl.
#pragma once

#include "derives/derive_input.h"
#include "quote/template.h"

namespace vexa {

// NAME and INNER of a newtype (run_derive refuses every other shape).
struct Newtype {
    Op name;
    OpBuffer inner;

    explicit Newtype(const DeriveInput& input);
    // NAME and INNER bound; INNER is a view of `inner`, so the newtype outlives the emits.
    Bindings bindings() const;
};

using BuildImpl = void (*)(OpBuffer& out, const Bindings& bindings);

// `build` with NAME, INNER and IMPORT bound, inside the wrapper.
void expand_forwarding(const DeriveInput& input, BuildImpl build, OpBuffer& out);

}  // namespace vexa
