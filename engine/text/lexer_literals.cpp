// Literal scanners: numbers, strings, raw strings, characters, suffixes.
#include "text/lexer_scan.h"

#include "lexical/ident.h"

namespace vexa {
namespace lexing {

namespace {

// Finds the end of each literal, suffix included, and throws on malformed ones; values are never
// computed. Scanners take `begin`, the start of the whole literal, mainly to place errors, and
// those for quoted forms also take the offset where the part after the prefix starts. All
// successful paths finish in `scan_suffix`, except a float ending in its dot.
constexpr size_t kMaxRawHashes = 255;

bool is_hex_digit(char c) {
    return is_dec_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A literal's suffix: an identifier or keyword, though not `_` alone.
size_t scan_suffix(std::string_view s, size_t pos) {
    // Without a suffix this returns `pos` unchanged. `1u8` is thus one literal, and `_x` is
    // accepted where a lone `_` is not.
    size_t end = scan_ident(s, pos);
    if (end == pos + 1 && s[pos] == '_') fail(pos, "underscore literal suffix is not allowed");
    return end;
}

size_t skip_dec_digits(std::string_view s, size_t pos) {
    while (is_dec_digit(byte_at(s, pos)) || byte_at(s, pos) == '_') ++pos;
    return pos;
}

// After `1`, a `.` belongs to the number unless a range, a field or a method
// follows: `1..2`, `1._x`, `1.foo`.
bool dot_continues_number(std::string_view s, size_t dot) {
    char next = byte_at(s, dot + 1);
    // A dot with a digit, a space or a bracket after it belongs to the number, so `1.5` and `1.)`
    // both continue.
    return byte_at(s, dot) == '.' && next != '.' && next != '_' && ident_start_length(s, dot + 1) == 0;
}

bool is_exponent_mark(char c) { return c == 'e' || c == 'E'; }

size_t scan_exponent(std::string_view s, size_t begin, size_t mark) {
    size_t pos = mark + 1;
    if (byte_at(s, pos) == '+' || byte_at(s, pos) == '-') ++pos;
    bool has_digit = false;
    // Underscores may come before the digits but do not count as one: `1e_3` passes, `1e_` fails.
    for (char c = byte_at(s, pos); is_dec_digit(c) || c == '_'; c = byte_at(s, ++pos))
        has_digit = has_digit || c != '_';
    if (!has_digit) fail(begin, "expected at least one digit in exponent");
    return pos;
}

const char* radix_name(int radix) {
    return radix == 2 ? "binary" : radix == 8 ? "octal" : "hexadecimal";
}

size_t scan_radix_number(std::string_view s, size_t begin, int radix) {
    size_t pos = begin + 2;  // past `0b`, `0o` or `0x`
    bool has_digit = false;
    for (;; ++pos) {
        const char c = byte_at(s, pos);
        if (c == '_') continue;
        // Letters end a binary or octal number, but decimal digits too large for the base do not:
        // in `0b12` the `2` reaches the next check and is reported, not split off as another
        // token.
        if (radix == 16 ? !is_hex_digit(c) : !is_dec_digit(c)) break;
        if (radix != 16 && c - '0' >= radix)
            fail(pos, std::string("invalid digit for a base ") + (radix == 2 ? "2" : "8") + " literal");
        has_digit = true;
    }
    if (!has_digit) fail(begin, "no valid digits found for number");
    // In hexadecimal `e` is a digit and was consumed above, so the exponent test is for the other
    // bases: `0b1e3` fails, `0x1e3` is an integer.
    if (dot_continues_number(s, pos) || (radix != 16 && is_exponent_mark(byte_at(s, pos))))
        fail(begin, std::string(radix_name(radix)) + " float literal is not supported");
    return scan_suffix(s, pos);
}

}  // namespace

size_t scan_number(std::string_view s, size_t begin) {
    if (s[begin] == '0') {
        switch (byte_at(s, begin + 1)) {
        case 'b': return scan_radix_number(s, begin, 2);
        case 'o': return scan_radix_number(s, begin, 8);
        case 'x': return scan_radix_number(s, begin, 16);
        default: break;
        }
    }
    size_t pos = skip_dec_digits(s, begin);
    // `1.5e-3f32` passes through every step: `1`, the dot, `5`, the exponent `e-3`, then the
    // suffix `f32`. In `1.e3` the dot is refused because `e` could start a name, so the literal is
    // just `1`.
    if (dot_continues_number(s, pos)) {
        ++pos;
        if (!is_dec_digit(byte_at(s, pos))) return pos;  // `1.` takes no suffix
        pos = skip_dec_digits(s, pos);
    }
    if (is_exponent_mark(byte_at(s, pos))) pos = scan_exponent(s, begin, pos);
    return scan_suffix(s, pos);
}

size_t scan_quoted_string(std::string_view s, size_t begin, size_t quote, const char* what) {
    // Newlines are allowed, so a missing quote is noticed only at the end of the text and reported
    // at `begin`.
    for (size_t pos = quote + 1; pos < s.size(); ++pos) {
        switch (s[pos]) {
        case '"': return scan_suffix(s, pos + 1);
        case '\\': ++pos; break;  // the escaped character cannot end the string
        case '\r': fail(pos, std::string("bare CR not allowed in ") + what);
        default: break;
        }
    }
    fail(begin, std::string("unterminated ") + what);
}

size_t scan_raw_string(std::string_view s, size_t begin, size_t hashes) {
    // `hashes` is the offset of the first `#` or of the quote, not a count.
    size_t pos = hashes;
    while (byte_at(s, pos) == '#') ++pos;
    const size_t hash_count = pos - hashes;
    if (hash_count > kMaxRawHashes)
        fail(begin, "too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols");
    if (byte_at(s, pos) != '"')
        fail(pos, "found invalid character; only `#` is allowed in raw string delimitation");
    for (++pos; pos < s.size(); ++pos) {
        if (s[pos] == '\r') fail(pos, "bare CR not allowed in raw string");
        if (s[pos] != '"') continue;
        // Looks for as many `#`s as opened the string. In `r#"a"b"#` the quote after `a` has none,
        // so it is content and the search goes on.
        size_t closing = 0;
        while (closing < hash_count && byte_at(s, pos + 1 + closing) == '#') ++closing;
        if (closing == hash_count) return scan_suffix(s, pos + 1 + hash_count);
    }
    fail(begin, "unterminated raw string");
}

size_t scan_char(std::string_view s, size_t begin, size_t quote, const char* what) {
    const size_t content = quote + 1;
    // Tells `'''`, an unescaped quote, from `''`, which is empty.
    if (byte_at(s, content) == '\'') {
        if (byte_at(s, content + 1) == '\'') fail(content, "character constant must be escaped: `'`");
        fail(begin, "empty character literal");
    }
    size_t pos = content;
    size_t characters = 0;
    while (pos < s.size() && s[pos] != '\'' && s[pos] != '\n') {
        if (s[pos] == '\r') fail(pos, std::string("bare CR not allowed in ") + what);
        // Steps over the backslash so that the next character is consumed unseen; otherwise the
        // quote in `'\''` would end the literal.
        if (s[pos] == '\\' && ++pos == s.size()) break;  // the escaped character follows
        char32_t c;
        // A byte that does not decode is stepped over alone, so the loop keeps moving.
        if (!next_utf8(s, pos, c)) ++pos;
        ++characters;
    }
    if (byte_at(s, pos) != '\'') fail(begin, std::string("unterminated ") + what);
    if (characters > 1 && s[content] != '\\') fail(begin, "character literal may only contain one codepoint");
    if (s[content] == '\t') fail(content, "character constant must be escaped: `\\t`");
    return scan_suffix(s, pos + 1);
}

}  // namespace lexing
}  // namespace vexa
