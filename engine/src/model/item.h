// The parsed item: the pieces of a struct, enum or union that derives read.
// Everything refers back to the input records by index.
#pragma once

#include "model/input.h"
#include "support/array.h"
#include "support/maybe.h"

namespace vexa {

enum class DataKind : uint8_t { Struct, Enum, Union };
enum class FieldsKind : uint8_t { Named, Unnamed, Unit };
enum class AttributeForm : uint8_t { Path, List, NameValue };

// An outer attribute `#[...]`.
struct Attribute {
    TokenIndex pound;      // the `#`
    TokenIndex brackets;   // open record of the `[...]` group
    TokenRange path;       // the path tokens, e.g. one ident for `#[vexa_traits = ...]`
    AttributeForm form;
    TokenRange value;      // List: the delimited group; NameValue: the expression after `=`
};

struct Field {
    TokenRange type;           // the field's type, without attributes or visibility
    Maybe<TokenIndex> name;  // the ident of a named field
};

// A field list: its kind and a slice of Item::fields.
struct Fields {
    FieldsKind kind = FieldsKind::Unit;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct Variant {
    TokenIndex name;  // the variant's ident
    Fields fields;
};

struct Item {
    Array<Attribute> attributes;       // outer attributes, source order
    TokenIndex name;                   // the item's ident
    DataKind kind = DataKind::Struct;
    Fields fields;                     // struct's or union's fields (union: Named)
    Array<Variant> variants;           // enum only
    Array<Field> fields_storage;       // every field of the item, in source order

    const Field& field(const Fields& list, uint32_t k) const { return fields_storage[list.first + k]; }
};

}  // namespace vexa
