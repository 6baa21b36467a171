#include "model/item_shape.h"

namespace vexa {

namespace {

void classify_struct(const Item& item, ItemShape& shape) {
    if (item.kind != DataKind::Struct || item.fields.count != 1) return;
    const Field& field = item.field(item.fields, 0);
    if (item.fields.kind == FieldsKind::Named) {
        shape.named_field = &field;
    } else if (item.fields.kind == FieldsKind::Unnamed) {
        shape.kind = ShapeKind::Newtype;
        shape.inner = field.type;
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

ItemShape shape_of(const Item& item) {
    ItemShape shape;
    shape.name = item.name;
    if (item.kind == DataKind::Enum)
        classify_enum(item, shape);
    else
        classify_struct(item, shape);
    return shape;
}

}  // namespace vexa
