// Unsigned: an empty impl, for any item; no shape check.
#include "derives/import_path.h"
#include "derives/registry.h"

namespace vexa {

namespace {

const Template kUnsigned{"impl $IMPORT::Unsigned for $NAME {}"};

}  // namespace

TokenStream expand_unsigned(const DeriveInput& input) {
    VexaTraits traits(input);
    Bindings b(input.groups);
    b.set(Slot::Import, traits.import_ident).set(Slot::Name, copy_op(input.item.name));
    TokenStream out;
    traits.wrap(out, input.groups, [&] { emit(out, kUnsigned, b); });
    return out;
}

}  // namespace vexa
