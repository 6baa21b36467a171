// Scanners shared by the lexer's source files. Each one starts at a byte
// offset into valid UTF-8 source and returns where its token ends, or throws
// LexFailure at the first fault.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vexa {
namespace lexing {

struct LexFailure {
    size_t offset;  // where the fault is reported
    std::string message;
};

[[noreturn]] void fail(size_t offset, std::string message);

// The byte at `pos`, or NUL past the end (NUL never starts a token the
// scanners look ahead for).
inline char byte_at(std::string_view s, size_t pos) { return pos < s.size() ? s[pos] : '\0'; }

inline bool is_dec_digit(char c) { return c >= '0' && c <= '9'; }

// Byte length of the Pattern_White_Space character at `pos`, 0 if none.
size_t whitespace_length(std::string_view s, size_t pos);

// Byte length of the identifier-starting character (XID_Start or `_`) at
// `pos`, 0 if none.
size_t ident_start_length(std::string_view s, size_t pos);

// The end of the XID_Continue characters from `pos` on.
size_t skip_ident_continue(std::string_view s, size_t pos);

// An identifier or keyword starting at `pos`; its end, or `pos` when none.
size_t scan_ident(std::string_view s, size_t pos);

// --- literals -----------------------------------------------------------

// A number literal at `begin` (a decimal digit), suffix included.
size_t scan_number(std::string_view s, size_t begin);

// A quoted string whose opening `"` is at `quote`; `begin` is where its
// prefix (`b`, `c`) starts. Suffix included.
size_t scan_quoted_string(std::string_view s, size_t begin, size_t quote, const char* what);

// A raw string whose `#`s (or opening `"`) start at `hashes`; `begin` is
// where its prefix (`r`, `br`, `cr`) starts. Suffix included.
size_t scan_raw_string(std::string_view s, size_t begin, size_t hashes);

// A character or byte literal whose opening `'` is at `quote`. Suffix included.
size_t scan_char(std::string_view s, size_t begin, size_t quote, const char* what);

// --- comments -----------------------------------------------------------

enum class CommentKind { Ordinary, OuterDoc, InnerDoc };

struct Comment {
    CommentKind kind;
    size_t end;            // past the comment (a line comment stops before its LF)
    size_t content_begin;  // the doc text, for doc comments
    size_t content_end;
};

// A comment starting at `begin` with `//` or `/*`.
Comment scan_comment(std::string_view s, size_t begin);

// The text of the doc attribute's literal: a raw string holding `content`,
// with as few `#`s as keep it one literal.
void append_doc_literal(std::string& out, std::string_view content);

// The offset of the first character after whitespace and ordinary comments
// from `pos` on; stops at a comment it cannot scan.
size_t skip_whitespace_and_plain_comments(std::string_view s, size_t pos);

}  // namespace lexing
}  // namespace vexa
