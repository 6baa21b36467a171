// A derive's output ops as the tokens they stand for, and as Rust source
// text: the one reading of ops that the tests, the benchmarks and the tools
// share. Copied trees are taken from the input records; a VEXA_OP_TEXT op
// (vexa_expand_text) is lexed, as the shim's `TokenStream::from_str` reads it.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "text/lexer.h"
#include "vexa/engine.h"

namespace vexa {

// One token of the output, in the form of an input record.
struct OutputToken {
    uint8_t kind;             // vexa_token_kind
    uint8_t flag;             // raw, joint or the delimiter
    std::string_view text;    // empty for a group's open and close
    uint32_t span;            // created: VEXA_CALL_SITE or the record (of the item) whose span it has;
                              // a close has its open's
    uint32_t copied_from;     // copied: its record in the input; created: kNotCopied
    bool starts_copy = false; // the first token of one copy op

    static constexpr uint32_t kNotCopied = UINT32_MAX;
    bool copied() const { return copied_from != kNotCopied; }
};

// Record `record` of `input` as a copied token.
OutputToken input_token(const LexedSource& input, uint32_t record);

class OutputTokens {
public:
    // The ops of an expansion of the item whose records start at `offset`
    // in `input` (copies and spans count from there).
    OutputTokens(const vexa_op* ops, size_t count, const LexedSource& input, uint32_t offset = 0);
    OutputTokens(const OutputTokens&) = delete;
    OutputTokens& operator=(const OutputTokens&) = delete;

    const std::vector<OutputToken>& tokens() const { return tokens_; }

private:
    std::vector<OutputToken> tokens_;
    std::deque<LexedSource> texts_;  // the lexed text ops, which tokens_ point into
};

// A group's delimiter as written, empty for an invisible group.
std::string_view open_delimiter(uint8_t delimiter);
std::string_view close_delimiter(uint8_t delimiter);

// An identifier with its `r#`, a punctuation or literal as it is, a group's
// delimiter (empty when invisible).
std::string token_text(const OutputToken& token);

// Source text that `TokenStream::from_str` reads back as the same tokens: a
// joint punctuation touches the next token, every other token is followed by
// a space, so an alone punctuation never joins its neighbour; invisible
// groups are written by their contents alone.
void append_source_text(std::string& out, const vexa_op* ops, size_t count, const LexedSource& input);

// Leaf tokens and groups of the output, copied trees counted in full.
size_t count_output_tokens(const vexa_op* ops, size_t count, const LexedSource& input);

}  // namespace vexa
