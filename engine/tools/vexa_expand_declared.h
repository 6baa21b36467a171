// Which derives of vexa_derive an item declares: the names inside its own
// `#[derive(...)]` attributes that are this crate's, in the order written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/input.h"
#include "model/item.h"
#include "text/lexer.h"
#include "vexa_expand_cfg.h"

namespace vexa::tools {

// The other names a source file gives the derives: `use vexa_derive::Zero as Z;`
// and `use vexa_derive::{Zero as Z, One as O};`, anywhere in the file.
using DeriveAliases = std::vector<std::pair<std::string, size_t>>;  // name, registry position
DeriveAliases derive_aliases(const LexedSource& source);

// A `#[cfg_attr(PRED, derive(...))]` naming a derive of the registry whose
// predicate could not be decided: nothing of it is expanded.
struct UndecidedCfgAttr {
    TokenIndex pound;     // the attribute's `#`
    TokenIndex close;     // its `]`
    std::string unknown;  // the first piece of the predicate that could not be decided
};

// For each path in the item's `#[derive(...)]` attributes, in order: `Zero`,
// `vexa_derive::Zero` and `::vexa_derive::Zero` name a derive of the registry,
// and so does an alias. Other paths are other crates' derives; each
// derive is taken once. With `cfg`, the derives inside
// `#[cfg_attr(PRED, derive(...))]` count where PRED holds (nested
// `cfg_attr`s too); the undecided ones go to `undecided`.
std::vector<size_t> declared_derives(const Input& input, const Item& item, const DeriveAliases& aliases,
                                     const CfgSet* cfg = nullptr, std::vector<UndecidedCfgAttr>* undecided = nullptr);

}  // namespace vexa::tools
