// vexa-expand's writer of a derive's output ops as Rust text.
#pragma once

#include <string>
#include <string_view>

#include "text/lexer.h"
#include "vexa/engine.h"

namespace vexa::tools {

enum class Layout {
    Raw,      // the token stream as it is: one space between tokens, none after a joint punctuation
    Lines,    // readable Rust: blocks broken and indented, rustfmt-like spacing
    OneLine,  // the same spacing on one line (for short outputs in messages)
};

// The output of one expansion of the item whose records start at `offset`
// in `source` (copies and spans of the ops count from there). With `spans`,
// each copied input tree is followed by `/* from LINE:COL */` and each
// created token that has an input span by `/* span of LINE:COL */`.
std::string write_ops(const vexa_op* ops, size_t count, const LexedSource& source, uint32_t offset, Layout layout,
                      bool spans);

// The comment after the impls of a generic item (with its newline): they
// name the bare type, as the derives' documentation says.
std::string generic_item_note(const std::string& name);

// Whether `word` is a keyword of Rust (strict or reserved in use).
bool is_keyword(std::string_view word);

}  // namespace vexa::tools
