// Test support: run a derive on Rust source text and show its output as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/lexer.h"
#include "vexa/engine.h"

namespace vexa::testing {

struct Expansion {
    int status = -1;        // vexa_status, or -1 when the source did not lex
    std::string tokens;     // the output, rendered (see render)
    std::string spans;      // the output with spans shown (see render_spans)
    std::string message;    // abort or internal error message
    size_t op_count = 0;
};

enum class Fragments { AsWritten, Invisible };

// Lexes `source` and runs the named derive on it. With Fragments::Invisible
// each `$( ... )` of the source is a macro fragment's invisible group (see
// make_fragments_invisible).
Expansion expand(std::string_view derive, std::string_view source, Fragments fragments = Fragments::AsWritten);

// Tokens separated by one space; a joint punctuation touches the next token;
// groups are written with their delimiters; copied trees as their source.
std::string render(const std::vector<vexa_op>& ops, const LexedSource& input);

// The same, but each token that a derive created is followed by `@` and the
// location of the input token whose span it has (nothing for the call site),
// and each copied tree is written `{copy of ...@line:col}`.
std::string render_spans(const std::vector<vexa_op>& ops, const LexedSource& input);

// The tokens of a Rust template as the engine's notation reads it (only
// `::`, `->`, `=>` and `==` joint), rendered like `render`.
std::string canonical(std::string_view rust);

}  // namespace vexa::testing
