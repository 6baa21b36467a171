// Unsigned: an empty impl, for any item.
#include "derives/import_path.h"
#include "derives/registry.h"

namespace vexa {

namespace {

const Template kUnsigned{"impl $IMPORT::Unsigned for $NAME {}"};

}  // namespace

void expand_unsigned(const DeriveInput& input, OpBuffer& out) {
    const VexaTraits& traits = input.import_path();
    Bindings b;
    b.set(Slot::Import, traits.import_ident).set(Slot::Name, copy_op(input.item.name));
    traits.wrap(out, [&] { emit(out, kUnsigned, b); });
}

}  // namespace vexa
