// The input records of one item, validated once and then read by index.
#pragma once

#include <cstdint>

#include "model/token_index.h"
#include "support/array.h"
#include "support/internal_error.h"
#include "support/str.h"
#include "support/text.h"
#include "vexa/engine.h"

namespace vexa {

enum class TokenKind : uint8_t { Ident, Punct, Literal, Open, Close };
enum class Delimiter : uint8_t { Parenthesis, Brace, Bracket, None };

// The delimiter of a bracket character, opening or closing: `(`, `{` or `[`.
inline Delimiter delimiter_of(char bracket) {
    switch (bracket) {
    case '(': case ')': return Delimiter::Parenthesis;
    case '{': case '}': return Delimiter::Brace;
    default: return Delimiter::Bracket;
    }
}

// A contiguous run of whole token trees at one nesting level: [begin, end).
struct TokenRange {
    TokenIndex begin;
    TokenIndex end;
    bool empty() const { return begin == end; }
};

// Raised when the records handed over the boundary do not form token trees.
struct MalformedInput : InternalError {
    using InternalError::InternalError;
};

class Input {
public:
    // Checks every record (kinds, flags, the reserved field, texts inside the
    // arena and valid UTF-8, balanced groups with matching delimiters) and
    // throws MalformedInput naming the first fault.
    Input(const vexa_token* tokens, size_t count, const char* arena, size_t arena_len);

    size_t size() const { return count_; }
    // The two readings of a record by index check the index (every other
    // reading of a record checks its kind first); at -Og a helper for it
    // would leave them uninlined.
    TokenKind kind(TokenIndex i) const {
        VEXA_ASSERT(i.value() < count_);
        return static_cast<TokenKind>(tokens_[i.value()].kind);
    }
    Str text(TokenIndex i) const {
        VEXA_ASSERT(i.value() < count_);
        return {arena_ + tokens_[i.value()].text_offset, tokens_[i.value()].text_len};
    }
    // Each reading of the flag byte checks the kind that gives it that meaning.
    bool is_raw(TokenIndex i) const { return kind(i) == TokenKind::Ident && (tokens_[i.value()].flag & VEXA_FLAG_RAW); }
    bool is_joint(TokenIndex i) const { return kind(i) == TokenKind::Punct && (tokens_[i.value()].flag & VEXA_FLAG_JOINT); }
    // The delimiter of a group's open or close record; Delimiter::None for any other.
    Delimiter delimiter(TokenIndex i) const {
        return is_group_record(i) ? static_cast<Delimiter>(tokens_[i.value()].flag) : Delimiter::None;
    }

    bool is_ident(TokenIndex i, Str word) const {
        return kind(i) == TokenKind::Ident && !is_raw(i) && text(i) == word;
    }
    bool is_punct(TokenIndex i, char c) const {
        return kind(i) == TokenKind::Punct && text(i).size() == 1 && text(i)[0] == c;
    }
    bool is_open(TokenIndex i, Delimiter d) const {
        return kind(i) == TokenKind::Open && delimiter(i) == d;
    }

    bool is_group_record(TokenIndex i) const { return kind(i) == TokenKind::Open || kind(i) == TokenKind::Close; }

    // For a group's open record, the index of its close record.
    TokenIndex close_of(TokenIndex open) const {
        VEXA_ASSERT(kind(open) == TokenKind::Open);
        return partner_[open.value()];
    }
    // The index just past the token tree that starts at i.
    TokenIndex next_tree(TokenIndex i) const {
        return kind(i) == TokenKind::Open ? partner_[i.value()] + 1 : i + 1;
    }
    // The records strictly inside the group that opens at i.
    TokenRange contents(TokenIndex open) const { return {open + 1, close_of(open)}; }
    TokenRange all() const { return {TokenIndex(0), TokenIndex(static_cast<uint32_t>(count_))}; }

    // The display form of an identifier: its text, with r# when raw.
    Text display(TokenIndex ident) const;

private:
    const vexa_token* tokens_;
    size_t count_;
    const char* arena_;
    Array<TokenIndex> partner_;  // open <-> close; unused elsewhere
};

}  // namespace vexa
