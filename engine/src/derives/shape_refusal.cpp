/*
 * Picks the one message that explains why a row does not take an item's shape. The tests run from
 * the most specific cause to the most general, and each refusal ends the expansion by aborting.
 */
#include "derives/shape_refusal.h"

#include "model/abort.h"

namespace vexa {

namespace {

[[noreturn]] void refuse_as_neither(const DeriveEntry& row, const Input& tokens, const ItemShape& shape) {
    abort_expansion(Text("`") + row.derive_name + kNeitherBefore + tokens.display(shape.name) +
                    kNeitherAfter);
}

[[noreturn]] void refuse_variant(const DeriveEntry& row, const Input& tokens, const ItemShape& shape) {
    abort_expansion(Text("`") + row.derive_name + kVariantWithFieldsBefore + tokens.display(shape.name) +
                    "::" + tokens.display(shape.variant_with_fields->name) + kVariantWithFieldsAfter);
}

}  // namespace

void refuse_unaccepted_shape(const DeriveEntry& row, const Input& tokens, const ItemShape& shape) {
    if (accepts_shape(row.accepts, shape.kind)) return;
    if (shape.named_field) abort_expansion(kNamedNewtype);
    // Past this line the row also accepts unitary enums, so the remaining messages mention both
    // enums and newtypes.
    if (!(row.accepts & kUnitaryEnums)) abort_expansion(kNotNewtype);
    if (shape.variant_with_fields) refuse_variant(row, tokens, shape);
    refuse_as_neither(row, tokens, shape);
}

}  // namespace vexa
