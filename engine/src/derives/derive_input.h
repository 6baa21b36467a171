// Everything one expansion reads, and where it keeps the texts it makes.
#pragma once

#include "model/input.h"
#include "model/item.h"
#include "model/template.h"
#include "model/tokens.h"

namespace vexa {

struct DeriveInput {
    const Input& tokens;
    const Item& item;
    TextStore& texts;
    GroupOutput groups;  // how the templates write their fixed groups
    const vexa_identifier_rules* identifier_rules;  // the compiler's, or null for the engine's
};

}  // namespace vexa
