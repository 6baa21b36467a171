// A lexer of Rust source text into the engine's input records, as rustc
// hands tokens to a procedural macro. Used by the tests and the tools.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine.h"

namespace vexa {

struct SourceLocation {
    uint32_t line = 1;    // 1-based
    uint32_t column = 1;  // 1-based, in characters
};

struct LexedSource {
    std::vector<vexa_token> tokens;
    std::string arena;
    std::vector<SourceLocation> starts;  // per record: its first character
    std::vector<SourceLocation> ends;    // per record: just past its last character
};

struct LexError {
    std::string message;
    SourceLocation location;
};

// Lexes a whole source text. Comments vanish, doc comments become
// `#[doc = r"..."]` / `#![doc = r"..."]` token trees, lifetimes become a
// joint `'` and an identifier. False, with `error` filled, on text rustc
// would not lex (unterminated literals and comments, unbalanced delimiters).
bool lex(std::string_view source, LexedSource& out, LexError& error);

}  // namespace vexa
