// Character classes of Rust source text.
#include "text/lexer_scan.h"

#include "lexical/ident.h"

namespace vexa {
namespace lexing {

// Raises lexing failures and measures whitespace and identifiers for the other scanners. The
// functions take a byte offset and decode UTF-8 from there; the `_length` ones return a byte
// count, with 0 for no match, while the others return an end offset, equal to the start if nothing
// matched.
void fail(size_t offset, std::string message) { throw LexFailure{offset, std::move(message)}; }

size_t whitespace_length(std::string_view s, size_t pos) {
    const unsigned char b = static_cast<unsigned char>(byte_at(s, pos));
    if (b == ' ' || (b >= 0x09 && b <= 0x0D)) return 1;
    // The remaining cases are multi-byte. Together with those above they make up Unicode's
    // Pattern_White_Space, so a no-break space does not count.
    if (b < 0x80) return 0;
    std::string_view rest = s.substr(pos);
    if (rest.substr(0, 2) == "\xC2\x85") return 2;  // U+0085 next line
    if (rest.size() >= 3 && rest[0] == '\xE2' && rest[1] == '\x80') {
        switch (rest[2]) {
        case '\x8E':  // U+200E left-to-right mark
        case '\x8F':  // U+200F right-to-left mark
        case '\xA8':  // U+2028 line separator
        case '\xA9':  // U+2029 paragraph separator
            return 3;
        default:
            break;
        }
    }
    return 0;
}

size_t ident_start_length(std::string_view s, size_t pos) {
    size_t end = pos;
    char32_t c;
    // `_` is named separately because it is not in XID_Start.
    if (!next_utf8(s, end, c) || !(c == '_' || is_xid_start(c))) return 0;
    return end - pos;
}

size_t skip_ident_continue(std::string_view s, size_t pos) {
    for (;;) {
        size_t next = pos;
        char32_t c;
        if (!next_utf8(s, next, c) || !is_xid_continue(c)) return pos;
        pos = next;
    }
}

size_t scan_ident(std::string_view s, size_t pos) {
    size_t start = ident_start_length(s, pos);
    return start == 0 ? pos : skip_ident_continue(s, pos + start);
}

}  // namespace lexing
}  // namespace vexa
