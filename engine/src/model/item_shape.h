// What an item is, as the derives tell items apart: a newtype, a unitary
// enum, or any other item. Computed once per expansion, before any derive
// looks at the item, so that the table decides what each derive takes.
#pragma once

#include "model/item.h"
#include "support/maybe.h"

namespace vexa {

enum class ShapeKind : uint8_t {
    Newtype,      // a tuple struct with exactly one field
    UnitaryEnum,  // an enum without fields in any variant (none at all included)
    Other,        // every other struct, enum or union
};

struct ItemShape {
    ShapeKind kind = ShapeKind::Other;
    TokenIndex name;  // the item's identifier
    TokenRange inner;     // a newtype's field type, as written
    // Of an Other item, what its refusal names: an enum's first variant
    // with fields, or the one field of a struct of exactly one named field
    // (a newtype but for the name).
    const Variant* variant_with_fields = nullptr;
    const Field* named_field = nullptr;
};

// The type of the one field of a tuple struct with exactly one field, as
// written; nothing for every other item.
Maybe<TokenRange> newtype_inner(const Item& item);

ItemShape shape_of(const Item& item);

}  // namespace vexa
