// Everything one expansion reads, and where it keeps the texts it makes.
#pragma once

#include "model/input.h"
#include "model/item.h"
#include "model/item_shape.h"
#include "quote/template.h"
#include "model/tokens.h"
#include "support/internal_error.h"

namespace vexa {

class VexaTraits;

struct DeriveInput {
    const Input& tokens;
    const Item& item;
    const ItemShape& shape;  // one that the derive's row accepts
    TextStore& texts;
    const vexa_identifier_rules* identifier_rules;  // the compiler's, or null for the engine's
    const VexaTraits* traits = nullptr;  // the import path, when the row reads the helper attribute

    // The import path that run_derive read; a derive whose row reads none has none.
    const VexaTraits& import_path() const {
        if (!traits) throw InternalError("the derive's row reads no helper attribute");
        return *traits;
    }
};

}  // namespace vexa
