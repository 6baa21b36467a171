/*
 * Finds the wrapped type of a tuple struct with one field, giving nullopt for other items.
 */
#include "derives/newtype_inner.h"

#include "model/abort.h"

namespace vexa {

const char kNotNewtype[] = "This trait can only be derived for newtypes";

namespace {

const char kNamedNewtype[] =
    "vexa-derive doesn't know how to handle newtypes with named fields yet. Please use a "
    "tuple-style newtype, or submit a PR!";

}  // namespace

std::optional<TokenRange> newtype_inner(const DeriveInput& input) {
    const Item& item = input.item;
    if (item.kind != DataKind::Struct || item.fields.count != 1) return std::nullopt;
    // Tested after the count, so a struct with two named fields gives nullopt and only one with a
    // single named field aborts.
    if (item.fields.kind == FieldsKind::Named) abort_expansion(kNamedNewtype);
    if (item.fields.kind != FieldsKind::Unnamed) return std::nullopt;
    return item.field(item.fields, 0).type;
}

}  // namespace vexa
