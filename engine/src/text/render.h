// Output ops written as Rust source text that `TokenStream::from_str` reads
// back as the same tokens: a joint punctuation touches the next token, every
// other token is followed by a space, so an alone punctuation never joins
// its neighbour. Copied trees are written from the input records.
#pragma once

#include <string>

#include "text/lexer.h"
#include "vexa/engine.h"

namespace vexa {

void append_source_text(std::string& out, const vexa_op* ops, size_t count, const LexedSource& input);

// Leaf tokens and groups of the output, copied trees counted in full.
size_t count_output_tokens(const vexa_op* ops, size_t count, const LexedSource& input);

}  // namespace vexa
