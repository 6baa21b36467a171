// Unsigned: an empty impl, for any item.
#include "derives/import_path.h"
#include "derives/registry.h"

namespace vexa {

namespace {

const Template kUnsigned{"impl $IMPORT::Unsigned for $NAME {}"};

}  // namespace

// Unsigned has no methods to forward, so it binds just the import path and the item's name and
// never builds a Newtype, which would throw for other shapes.
OpBuffer expand_unsigned(const DeriveInput& input) {
    const VexaTraits& traits = input.import_path();
    Bindings b(input.groups);
    b.set(Slot::Import, traits.import_ident).set(Slot::Name, copy_op(input.item.name));
    OpBuffer out;
    traits.wrap(out, input.groups, [&] { emit(out, kUnsigned, b); });
    return out;
}

}  // namespace vexa
