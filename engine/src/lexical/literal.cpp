/*
 * Turns the source text of a string literal into its value and a value back into source text.
 * Reading first checks that the whole text is UTF-8, then picks the quoted or the raw reader by
 * the first character. The quoted reader hands each backslash to read_escape, which moves the
 * shared position past the escape and appends what it stands for; the raw reader copies its
 * contents unchanged. Both accept a literal only when what follows the closing quote is a valid
 * suffix. Writing goes through quoted_with_escapes with its own choice of characters to escape.
 */
#include "lexical/literal.h"

#include "lexical/ident.h"

namespace vexa {

namespace {

constexpr size_t kMaxRawHashes = 255;
constexpr int kMaxUnicodeEscapeDigits = 6;

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_unicode_scalar(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// What may follow a literal's closing quote: an identifier or keyword, `_` excepted.
bool is_valid_suffix(Str rest) {
    // Text after the quote must be one whole identifier: "a"x passes, while "a"_ and "a" followed
    // by a space do not.
    return rest.empty() || (rest != "_" && is_identifier(rest));
}

// Reads `\u{...}` after its `u`: a hex digit first, then up to six hex digits
// in all, each optionally followed by underscores.
bool read_unicode_escape(Str s, size_t& pos, char32_t& c) {
    if (pos >= s.size() || s[pos] != '{') return false;
    ++pos;
    // Refuses empty braces and a leading underscore, which the loop below would let through.
    if (pos >= s.size() || hex_value(s[pos]) < 0) return false;
    char32_t value = 0;
    int digits = 0;
    for (; pos < s.size() && s[pos] != '}'; ++pos) {
        if (s[pos] == '_') continue;
        int digit = hex_value(s[pos]);
        // Leading zeros count as digits, underscores do not. Six digits at most also keep value
        // within 24 bits, so it cannot overflow.
        if (digit < 0 || ++digits > kMaxUnicodeEscapeDigits) return false;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    // The loop also stops at the end of the text, which means the brace is missing.
    if (pos >= s.size() || !is_unicode_scalar(value)) return false;
    ++pos;  // the closing brace
    c = value;
    return true;
}

// Reads `\xHH` after its `x`: an octal digit, then a hex digit.
bool read_ascii_escape(Str s, size_t& pos, char32_t& c) {
    if (s.size() - pos < 2) return false;
    int high = hex_value(s[pos]), low = hex_value(s[pos + 1]);
    // A high digit up to 7 keeps the value at 0x7F or less, so read_escape can append it as a
    // single byte: \x41 gives 4 * 16 + 1 = 65.
    if (high < 0 || high > 7 || low < 0) return false;
    c = static_cast<char32_t>(high * 16 + low);
    pos += 2;
    return true;
}

bool is_continuation_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Resolves one escape whose backslash has been consumed; a line continuation
// appends nothing.
bool read_escape(Str s, size_t& pos, Text& value) {
    if (pos >= s.size()) return false;
    const char kind = s[pos++];
    char32_t c;
    switch (kind) {
    case 'n': value += '\n'; return true;
    case 'r': value += '\r'; return true;
    case 't': value += '\t'; return true;
    case '\\': value += '\\'; return true;
    case '0': value += '\0'; return true;
    case '\'': value += '\''; return true;
    case '"': value += '"'; return true;
    case 'x':
        if (!read_ascii_escape(s, pos, c)) return false;
        value += static_cast<char>(c);
        return true;
    case 'u':
        if (!read_unicode_escape(s, pos, c)) return false;
        append_utf8(value, c);
        return true;
    // Further newlines and indentation are skipped too, up to the first other character.
    case '\n':
        while (pos < s.size() && is_continuation_whitespace(s[pos])) ++pos;
        return true;
    default:
        return false;
    }
}

Maybe<Text> quoted_string_value(Str source) {
    Text value;
    size_t pos = 1;  // past the opening quote
    while (pos < source.size()) {
        const char c = source[pos++];
        if (c == '"') {
            if (!is_valid_suffix(source.substr(pos))) return kNothing;
            return value;
        }
        // Only a bare carriage return is refused; the \r escape goes through read_escape.
        if (c == '\r') return kNothing;
        if (c == '\\') {
            if (!read_escape(source, pos, value)) return kNothing;
        } else {
            // Copying byte by byte is enough for longer characters, because no byte of a
            // multi-byte UTF-8 sequence equals a quote or a backslash.
            value += c;
        }
    }
    return kNothing;  // unterminated
}

Maybe<Text> raw_string_value(Str source) {
    size_t hashes = 0;
    size_t pos = 1;  // past the `r`
    while (pos < source.size() && source[pos] == '#') ++hashes, ++pos;
    // A raw identifier such as r#abc also starts with r and ends here, having no quote after its
    // hashes.
    if (hashes > kMaxRawHashes || pos >= source.size() || source[pos] != '"') return kNothing;
    const size_t content_begin = ++pos;
    // A quote closes the literal only with as many hashes behind it as were opened. In r##"a"#b"##
    // the quote after a has one hash of two, so the scan goes on and the value is a"#b.
    for (; pos < source.size(); ++pos) {
        if (source[pos] == '\r') return kNothing;
        if (source[pos] != '"') continue;
        size_t closing = 0;
        // Counting stops at hashes, so a surplus # is left to the suffix check, which refuses it.
        while (closing < hashes && pos + 1 + closing < source.size() && source[pos + 1 + closing] == '#')
            ++closing;
        if (closing < hashes) continue;
        if (!is_valid_suffix(source.substr(pos + 1 + hashes))) return kNothing;
        return Text(source.substr(content_begin, pos - content_begin));
    }
    return kNothing;  // unterminated
}

}  // namespace

Maybe<Text> string_literal_value(Str source) {
    if (source.empty() || !is_valid_utf8(source)) return kNothing;
    if (source[0] == '"') return quoted_string_value(source);
    if (source[0] == 'r') return raw_string_value(source);
    return kNothing;
}

namespace {

// The control characters without an escape of their own.
bool is_other_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

Text string_literal_source(Str value) { return quoted_with_escapes(value, is_other_control); }

}  // namespace vexa
