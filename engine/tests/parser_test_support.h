// Test support for the parser: Rust source text through the engine's lexer
// into parse_item, with the results shown as source text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/input.h"
#include "parser/parser.h"
#include "text/fragments.h"
#include "text/lexer.h"
#include "text/std_strings.h"

namespace vexa::testing {

// Rust text lexed, its `$( ... )` groups made invisible, and parsed.
class ParsedSource {
public:
    explicit ParsedSource(std::string_view rust);

    bool lexed() const { return lexed_ok_; }
    const std::string& lex_error() const { return lex_error_; }
    const ParseOutcome& outcome() const { return outcome_; }
    bool ok() const { return outcome_.ok(); }
    const Item& item() const { return outcome_.item; }
    const Input& input() const { return *input_; }

    // The records of a range, written back as tokens: one space between
    // tokens, none after a joint punctuation; a None group as `$( ... )`.
    std::string text(TokenRange range) const;
    std::string text(TokenIndex single) const { return text(TokenRange{single, single + 1}); }
    // The source text from the start of record `start` to the end of record
    // `end`; empty for the call site.
    std::string source_span(Span start, Span end) const;
    // The first error's message, or "" when the parse succeeded.
    std::string message() const;
    // The source under the first error's span.
    std::string error_span() const;

private:
    size_t offset_of(const SourceLocation& at) const;

    std::string source_;
    bool lexed_ok_ = false;
    std::string lex_error_;
    LexedSource lexed_;  // fragments already made invisible
    std::optional<Input> input_;
    ParseOutcome outcome_;
};

// `text` written `times` times in a row.
std::string repeat(const std::string& text, size_t times);

// The tokens of Rust text as ParsedSource::text writes them.
std::string tokens_of(std::string_view rust);

}  // namespace vexa::testing
