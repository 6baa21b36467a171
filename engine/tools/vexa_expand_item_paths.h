// What `cargo vexa-expand PATH` matches an item by: its name, and what an
// item that is no struct, enum, union or module is called in the refusal.
#pragma once

#include <string>

#include "model/input.h"
#include "text/items.h"
#include "text/lexer.h"

namespace vexa::tools {

// The name the item declares (`r#` left out), or "" for one without a name (`impl`, `use`).
std::string item_name(const LexedSource& source, const SourceItem& item);

// "a function", "a constant", ...: what the path of such an item names.
std::string kind_described(const LexedSource& source, const SourceItem& item);

// Whether `name` is a variant of the enum `item`.
bool is_variant_of(const Input& input, const SourceItem& item, const std::string& name);

}  // namespace vexa::tools
