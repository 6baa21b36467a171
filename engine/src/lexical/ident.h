// Identifier rules and the Unicode tables behind them.
#pragma once

#include "support/str.h"
#include "support/text.h"

namespace vexa {

bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);

// Decodes the UTF-8 character at s[pos], advancing pos. False (pos unchanged)
// on an invalid or truncated sequence.
bool next_utf8(Str s, size_t& pos, char32_t& c);
bool is_valid_utf8(Str s);
// Whether every byte of `text` is ASCII (and so `text` is UTF-8 and reads
// alike under every Unicode version). Inline: the input's check of every
// record's text runs it first.
inline bool is_ascii(Str text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
// Appends the UTF-8 encoding of a Unicode scalar value.
void append_utf8(Text& out, char32_t c);
// Appends `\u{hex}`: lowercase hex digits, no leading zeros.
void append_unicode_escape(Text& out, char32_t c);

// What the identifier constructor accepts: one XID_Start character or `_`,
// then XID_Continue characters. Keywords and `_` alone are identifiers.
bool is_identifier(Str text);

// `text` in double quotes with the escapes both Rust's debug form and string
// literals use (\t \r \n \\ \" \0), and `\u{...}` for every other character
// that `escape_as_unicode` picks; bytes that are not UTF-8 become U+FFFD.
Text quoted_with_escapes(Str text, bool (*escape_as_unicode)(char32_t));

// Rust's debug form of a string (`{:?}`): double quotes around it, with
// quotes, backslashes, control and non-printable characters escaped.
Text debug_string(Str text);

}  // namespace vexa
