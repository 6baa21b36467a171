/*
 * Validates the records in one pass, so that later reads by index need not recheck text bounds or
 * group balance. Token texts are checked against the arena, while group records go through a stack
 * of open groups that fills partner_, the table behind close_of() and next_tree(). The first fault
 * throws, so no partly checked Input exists.
 */
#include "model/input.h"

#include "lexical/ident.h"

namespace vexa {

namespace {

[[noreturn]] void reject(size_t index, const char* what) {
    throw MalformedInput("input record " + decimal(index) + ": " + what);
}

// The flag bits a record of this kind may carry; any other means the two
// sides disagree about the record layout.
uint8_t flags_of(uint8_t kind) {
    switch (kind) {
    case VEXA_TOKEN_IDENT: return VEXA_FLAG_RAW;
    case VEXA_TOKEN_PUNCT: return VEXA_FLAG_JOINT;
    default: return 0;
    }
}

void check_text(const vexa_token& t, size_t index, const char* arena, size_t arena_len) {
    if (t.flag & ~flags_of(t.kind)) reject(index, "unknown flag");
    // The first test keeps the subtraction from going below zero, and subtracting avoids a sum
    // that could wrap. In an arena of 10 bytes, offset 8 with length 3 fails as 3 > 2; offset 10
    // with length 0 passes.
    if (t.text_offset > arena_len || t.text_len > arena_len - t.text_offset)
        reject(index, "text lies outside the arena");
    Str text(arena + t.text_offset, t.text_len);
    if (!is_ascii(text) && !is_valid_utf8(text)) reject(index, "text is not valid UTF-8");
    switch (static_cast<TokenKind>(t.kind)) {
    case TokenKind::Ident:
        if (text.empty()) reject(index, "empty identifier");
        break;
    case TokenKind::Punct:
        if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80 || text[0] <= ' ')
            reject(index, "punctuation is not one ASCII character");
        break;
    case TokenKind::Literal:
        // Cursor::is_number() reads a literal's first character without testing the length.
        if (text.empty()) reject(index, "empty literal");
        break;
    default:
        break;
    }
}

}  // namespace

Input::Input(const vexa_token* tokens, size_t count, const char* arena, size_t arena_len)
    : tokens_(tokens), count_(count), arena_(arena) {
    if (count > 0 && tokens == nullptr) throw MalformedInput("input records are missing");
    if (arena_len > 0 && arena == nullptr) throw MalformedInput("input arena is missing");
    // Keeps each index distinct from the value a Span reserves for the call site.
    if (count >= VEXA_CALL_SITE) throw MalformedInput("too many input records");
    partner_.assign(count, TokenIndex());
    Array<TokenIndex> open_groups;
    for (size_t i = 0; i < count; ++i) {
        const vexa_token& t = tokens[i];
        if (t.reserved != 0) reject(i, "reserved field is not zero");
        switch (t.kind) {
        case VEXA_TOKEN_IDENT:
        case VEXA_TOKEN_PUNCT:
        case VEXA_TOKEN_LITERAL:
            check_text(t, i, arena, arena_len);
            break;
        case VEXA_TOKEN_GROUP_OPEN:
            if (t.flag > VEXA_DELIM_NONE) reject(i, "unknown delimiter");
            open_groups.push_back(TokenIndex(static_cast<uint32_t>(i)));
            break;
        case VEXA_TOKEN_GROUP_CLOSE: {
            if (open_groups.empty()) reject(i, "group closed that was never opened");
            TokenIndex open = open_groups.back();
            // The opener's flag was range-checked when pushed, so equality covers the closer too.
            if (tokens[open.value()].flag != t.flag) reject(i, "group closed with another delimiter");
            open_groups.pop_back();
            // For `( [ ] )` at records 0 to 3, records 1 and 2 are paired first, then 0 and 3.
            partner_[open.value()] = TokenIndex(static_cast<uint32_t>(i));
            partner_[i] = open;
            break;
        }
        default:
            reject(i, "unknown record kind");
        }
    }
    // Of several groups left open, the innermost is named.
    if (!open_groups.empty()) reject(open_groups.back().value(), "group never closed");
}

Text Input::display(TokenIndex ident) const {
    VEXA_ASSERT(kind(ident) == TokenKind::Ident);
    Text out(is_raw(ident) ? "r#" : "");
    out += text(ident);
    return out;
}

}  // namespace vexa
