// The parser of Rust item syntax: a struct, enum or union from input records.
#pragma once

#include "model/item.h"
#include "support/maybe.h"
#include "support/text.h"

namespace vexa {

// One parser message, about the tokens from `start` to `end` (equal for a
// single token; the call site when there is no token to point at).
struct ParseMessage {
    Text text;
    Span start = kCallSite;
    Span end = kCallSite;
};

// The grammar stops at its first error, so there is at most one.
struct ParseOutcome {
    Item item;                  // when ok
    Maybe<ParseMessage> error;  // when not ok

    bool ok() const { return !error; }
};

// Parses the whole input as exactly one item. Never throws on bad input and
// never recurses deeper than kMaxNesting levels.
ParseOutcome parse_item(const Input& input);

constexpr int kMaxNesting = 1024;

}  // namespace vexa
