/*
 * Classifies identifier characters, converts between UTF-8 bytes and code points, and writes text
 * in quotes with escapes. Validation, the identifier test and quoting walk their text through
 * next_utf8, which moves a position forward one character at a time. Character classes are settled
 * by plain comparisons for ASCII and by binary search in the range tables above it. Quoting then
 * writes each character back as a short escape, a hex escape or its own UTF-8 bytes. No state is
 * kept between calls.
 */
#include "lexical/ident.h"

#include "lexical/unicode_tables.h"

namespace vexa {

bool table_contains(const RangeTable& table, char32_t c) {
    size_t low = 0, high = table.size;  // search [low, high)
    while (low < high) {
        // Half the distance is added to low, so the sum cannot overflow, and mid stays below high,
        // so an empty table is never read.
        size_t mid = low + (high - low) / 2;
        const CodepointRange& range = table.ranges[mid];
        if (c < range.first)
            high = mid;
        else if (c > range.last)
            low = mid + 1;
        else
            return true;
    }
    return false;
}

namespace {

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool is_continuation_byte(unsigned char b) { return (b & 0xC0) == 0x80; }

bool escaped_in_debug_form(char32_t c) {
    if (c < 0x80) return c < 0x20 || c == 0x7F;
    return table_contains(kNotPrintable, c) || table_contains(kGraphemeExtend, c);
}

}  // namespace

bool is_xid_start(char32_t c) {
    if (c < 0x80) return is_ascii_letter(c);
    return table_contains(kXidStart, c);
}

bool is_xid_continue(char32_t c) {
    if (c < 0x80) return is_ascii_letter(c) || is_ascii_digit(c) || c == '_';
    return table_contains(kXidContinue, c);
}

// c is written only on success, so after a failure the caller must not read it.
bool next_utf8(Str s, size_t& pos, char32_t& c) {
    if (pos >= s.size()) return false;
    const unsigned char lead = static_cast<unsigned char>(s[pos]);
    size_t length;
    char32_t value;
    char32_t smallest;  // below this, the sequence is an overlong form
    if (lead < 0x80) {
        c = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte gives its low bits and each later byte adds six: C3 A9 starts as 3, then 3
        // << 6 | 0x29 makes 0xE9.
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return false;
    }
    // pos is below the size here, so the subtraction cannot wrap.
    if (s.size() - pos < length) return false;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(s[pos + i]);
        if (!is_continuation_byte(b)) return false;
        value = (value << 6) | (b & 0x3F);
    }
    // C0 80 would decode to 0, below 0x80, and is refused; surrogates are no characters either.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    c = value;
    pos += length;
    return true;
}

// The range is not checked here; callers pass a value that was decoded or checked before.
void append_utf8(Text& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void append_unicode_escape(Text& out, char32_t c) {
    static const char digits[] = "0123456789abcdef";
    out += "\\u{";
    // Six hex digits cover 0x10FFFF. For 0xE9 shift falls from 20 to 4 and prints e9; for 0 it
    // stops at 0, so one digit is still written.
    int shift = 20;
    while (shift > 0 && ((c >> shift) & 0xF) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) out += digits[(c >> shift) & 0xF];
    out += '}';
}

bool is_valid_utf8(Str s) {
    size_t pos = 0;
    char32_t c;
    while (pos < s.size())
        if (!next_utf8(s, pos, c)) return false;
    return true;
}

bool is_identifier(Str text) {
    size_t pos = 0;
    char32_t c;
    // Empty text fails here, as there is no first character to decode.
    if (!next_utf8(text, pos, c) || !(c == '_' || is_xid_start(c))) return false;
    while (pos < text.size())
        if (!next_utf8(text, pos, c) || !is_xid_continue(c)) return false;
    return true;
}

Text quoted_with_escapes(Str text, bool (*escape_as_unicode)(char32_t)) {
    Text out;
    out.reserve(text.size() + 2);
    out += '"';
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c;
        if (!next_utf8(text, pos, c)) {  // no Rust string holds such bytes; shown as the replacement
            c = 0xFFFD;
            // The failed decode left pos in place, so without this step the loop would never end.
            // Each skipped byte gets its own replacement character.
            ++pos;
        }
        // The short escapes come first, so escape_as_unicode is never asked about these six
        // characters.
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\0': out += "\\0"; break;
        default:
            if (escape_as_unicode(c))
                append_unicode_escape(out, c);
            else
                append_utf8(out, c);
        }
    }
    out += '"';
    return out;
}

Text debug_string(Str text) { return quoted_with_escapes(text, escaped_in_debug_form); }

}  // namespace vexa
