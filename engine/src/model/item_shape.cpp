/*
 * Sorts a parsed item into newtype, unitary enum or other; shape_of passes it to the struct or the
 * enum half, which sets the kind or notes what a refusal can name. The noted field and variant are
 * pointers into the item's own arrays, so the item must outlive the shape with those arrays
 * unchanged.
 */
#include "model/item_shape.h"

namespace vexa {

namespace {

// A struct of exactly one named field: the near miss of a newtype, which
// its refusal names.
const Field* single_named_field(const Item& item) {
    if (item.kind != DataKind::Struct || item.fields.kind != FieldsKind::Named || item.fields.count != 1)
        return nullptr;
    return &item.field(item.fields, 0);
}

void classify_struct(const Item& item, ItemShape& shape) {
    if (const Maybe<TokenRange> inner = newtype_inner(item)) {
        shape.kind = ShapeKind::Newtype;
        shape.inner = *inner;
    } else {
        shape.named_field = single_named_field(item);
    }
}

void classify_enum(const Item& item, ItemShape& shape) {
    for (const Variant& v : item.variants) {
        if (v.fields.kind != FieldsKind::Unit) {
            shape.variant_with_fields = &v;
            return;
        }
    }
    shape.kind = ShapeKind::UnitaryEnum;
}

}  // namespace

Maybe<TokenRange> newtype_inner(const Item& item) {
    if (item.kind != DataKind::Struct || item.fields.kind != FieldsKind::Unnamed || item.fields.count != 1)
        return kNothing;
    return item.field(item.fields, 0).type;
}

ItemShape shape_of(const Item& item) {
    ItemShape shape;
    shape.name = item.name;
    // A union goes the struct way too; both tests there demand DataKind::Struct, so it stays Other
    // with nothing noted.
    if (item.kind == DataKind::Enum)
        classify_enum(item, shape);
    else
        classify_struct(item, shape);
    return shape;
}

}  // namespace vexa
