// Valid Rust items from a grammar of their syntax (attributes, visibilities,
// generics, where clauses, types, fields, variants and discriminants), each
// choice taken from fuzzer bytes, with what a parser must find in them.
// Macro fragments are written `$( ... )`: make_fragments_invisible turns
// them into the invisible groups rustc hands over.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "model/item.h"

namespace vexa::fuzzing {

// The first `#[vexa_traits ...]` of the item, which the derives read.
enum class Helper : uint8_t { None, Valid, Invalid };

struct GeneratedFields {
    FieldsKind kind = FieldsKind::Unit;
    std::vector<std::string> types;  // each field's type as source text
};

struct GeneratedItem {
    std::string source;
    std::string name;  // as displayed, `r#` included
    DataKind kind = DataKind::Struct;
    GeneratedFields fields;  // of a struct or union
    std::vector<GeneratedFields> variants;
    size_t attributes = 0;  // outer attributes of the item, doc comments included
    Helper helper = Helper::None;

    bool is_newtype() const {
        return kind == DataKind::Struct && fields.kind == FieldsKind::Unnamed && fields.types.size() == 1;
    }
};

// Running out of bytes picks the first, simplest choice everywhere, so any
// input makes an item, and a bounded one.
GeneratedItem generate_item(FuzzedDataProvider& data);

}  // namespace vexa::fuzzing
