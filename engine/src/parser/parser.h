// The parser of Rust item syntax: a struct, enum or union from input records.
#pragma once

#include "model/item.h"
#include "support/array.h"
#include "support/text.h"

namespace vexa {

// One parser message, about the tokens from `start` to `end` (equal for a
// single token; the call site when there is no token to point at).
struct ParseMessage {
    Text text;
    Span start = kCallSite;
    Span end = kCallSite;
};

struct ParseOutcome {
    bool ok = false;
    Item item;                   // when ok
    Array<ParseMessage> errors;  // when not ok; at least one
};

// Parses the whole input as exactly one item. Never throws on bad input and
// never recurses deeper than kMaxNesting levels.
ParseOutcome parse_item(const Input& input);

constexpr int kMaxNesting = 1024;

}  // namespace vexa
