// What the compiler does to an item before a derive sees it: `#[cfg(...)]`
// on the item (`#![cfg(...)]` inside a module), its fields and its variants
// decided (a false one removes what it is on, a true one goes away itself),
// and `#[cfg_attr(PRED, ATTRS)]` replaced by its ATTRS where PRED holds, by
// nothing where it does not.
// A predicate that cannot be decided leaves its attribute as written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/input.h"
#include "text/lexer.h"
#include "vexa_expand_cfg.h"

namespace vexa::tools {

// An attribute that a cfg_attr leaves: `#[` INNER `]`, written with the
// `#`, `[` and `]` records of the attribute it came from.
struct KeptAttribute {
    TokenIndex pound;
    TokenIndex open;
    TokenRange inner;
};

// The records [begin, end) replaced by `attributes` (none: removed).
struct CfgEdit {
    TokenIndex begin;
    TokenIndex end;
    std::vector<KeptAttribute> attributes;
};

// A predicate that none of the facts decide, where it stands.
struct UndecidedPredicate {
    std::string text;
    TokenIndex pound;  // the attribute holding it
    bool in_cfg_attr;  // a cfg_attr's (left as written) rather than a cfg's (taken to hold)
};

class CfgStripper {
public:
    CfgStripper(const Input& input, const CfgSet& cfg) : input_(input), cfg_(cfg) {}

    // Whether the outer attributes in [begin, end) keep what they are on
    // (Unknown: kept, with an undecided cfg); their edits are added.
    Truth attributes(TokenIndex begin, TokenIndex end);

    // Whether the inner attributes from `first` on (the start of a file, or
    // just inside an inline module's brace) keep their module, their
    // `#![cfg]` and `#![cfg_attr]` decided as those outside; their edits are added.
    Truth inner_attributes(TokenIndex first);
    // The `#` of the first inner attribute that inner_attributes found false.
    TokenIndex false_inner_attribute() const { return false_inner_attribute_; }

    // The edits of the fields and variants of the struct, enum or union
    // whose name is the record `name`, the item ending before `end`.
    void body(TokenIndex keyword, TokenIndex name, TokenIndex end);

    const std::vector<CfgEdit>& edits() const { return edits_; }
    // The undecided predicates met since the last call.
    std::vector<UndecidedPredicate> take_undecided() {
        std::vector<UndecidedPredicate> taken;
        taken.swap(undecided_);
        return taken;
    }

private:
    // The attribute whose `#` is `pound` and `[` is `open`, with the edit
    // that leaves what stays of it.
    Truth edited_attribute(TokenIndex pound, TokenIndex open);
    // The attribute `#[...]` whose `[` is `open`: adds to `kept` what stays.
    Truth attribute(TokenIndex pound, TokenIndex open, TokenRange inner, std::vector<KeptAttribute>& kept, int depth);
    Truth predicate(TokenRange range, TokenIndex pound, bool in_cfg_attr);
    void pieces(TokenIndex open, bool variants);

    const Input& input_;
    const CfgSet& cfg_;
    std::vector<CfgEdit> edits_;
    std::vector<UndecidedPredicate> undecided_;
    TokenIndex false_inner_attribute_{0};
};

// The records [begin, end) of `source` (read through `input`) with the
// edits made, as a source of their own for the engine; `origin` gets each
// record's index in `source`.
LexedSource stripped_records(const LexedSource& source, const Input& input, TokenIndex begin, TokenIndex end,
                             const std::vector<CfgEdit>& edits, std::vector<uint32_t>& origin);

}  // namespace vexa::tools
