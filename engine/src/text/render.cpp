/*
 * Turns a list of output ops into source text, or counts the tokens it stands for. Both walk the
 * ops once, and for a copy op leave them to walk one tree of the input's records, starting at the
 * index in `op.copy`. A tree's end is found with a depth counter instead of recursion, so deep
 * nesting costs no stack.
 */
#include "text/render.h"

namespace vexa {

namespace {

// Whatever is neither parenthesis nor brace comes out as a bracket, so callers turn
// VEXA_DELIM_NONE away first.
char open_char(uint8_t d) { return d == VEXA_DELIM_PARENTHESIS ? '(' : d == VEXA_DELIM_BRACE ? '{' : '['; }
char close_char(uint8_t d) { return d == VEXA_DELIM_PARENTHESIS ? ')' : d == VEXA_DELIM_BRACE ? '}' : ']'; }

// An invisible group has no text of its own: only its contents are written.
void write_open(std::string& out, uint8_t delimiter) {
    if (delimiter == VEXA_DELIM_NONE) return;
    out += open_char(delimiter);
    out += ' ';
}

void write_close(std::string& out, uint8_t delimiter) {
    if (delimiter == VEXA_DELIM_NONE) return;
    out += close_char(delimiter);
    out += ' ';
}

// The one flag means raw on an identifier and joint on a punctuation. A joint ':' and an alone ':'
// give ":: ", while a raw `type` gives "r#type ".
void write_leaf(std::string& out, uint8_t kind, bool raw_or_joint, const char* text, size_t len) {
    if (kind == VEXA_TOKEN_IDENT && raw_or_joint) out += "r#";
    out.append(text, len);
    if (!(kind == VEXA_TOKEN_PUNCT && raw_or_joint)) out += ' ';
}

// Writes the input tree that starts at record `i`; returns the record after it.
size_t write_input_tree(std::string& out, const LexedSource& input, size_t i) {
    // A leaf leaves the depth at 0 and ends the loop after one record; for `( a )` the depth goes
    // 1, 1, 0 and the result is i + 3. Record `i` must not be a close, which would take the
    // unsigned depth below zero.
    size_t depth = 0;
    do {
        const vexa_token& t = input.tokens[i];
        if (t.kind == VEXA_TOKEN_GROUP_OPEN) {
            write_open(out, t.flag);
            ++depth;
        } else if (t.kind == VEXA_TOKEN_GROUP_CLOSE) {
            write_close(out, t.flag);
            --depth;
        } else {
            write_leaf(out, t.kind, t.flag != 0, input.arena.data() + t.text_offset, t.text_len);
        }
        ++i;
    } while (depth > 0);
    return i;
}

size_t input_tree_tokens(const LexedSource& input, size_t i) {
    size_t depth = 0;
    size_t count = 0;
    do {
        uint8_t kind = input.tokens[i].kind;
        if (kind == VEXA_TOKEN_GROUP_OPEN) ++depth;
        // A group counts once, at its open: `(a, b)` makes 4, the group and three leaves.
        if (kind == VEXA_TOKEN_GROUP_CLOSE)
            --depth;
        else
            ++count;
        ++i;
    } while (depth > 0);
    return count;
}

}  // namespace

void append_source_text(std::string& out, const vexa_op* ops, size_t count, const LexedSource& input) {
    for (size_t k = 0; k < count; ++k) {
        const vexa_op& op = ops[k];
        switch (op.kind) {
        case VEXA_OP_OPEN:
            write_open(out, op.flag);
            break;
        case VEXA_OP_CLOSE:
            write_close(out, op.flag);
            break;
        case VEXA_OP_COPY:
            write_input_tree(out, input, op.copy);
            break;
        default:
            // The op's kind is compared with token kinds in there, so leaf ops and leaf tokens
            // must share their numbers.
            write_leaf(out, op.kind, op.flag != 0, op.text, op.text_len);
        }
    }
}

size_t count_output_tokens(const vexa_op* ops, size_t count, const LexedSource& input) {
    size_t tokens = 0;
    for (size_t k = 0; k < count; ++k) {
        // An invisible group's open counts here as well, though it writes no text.
        if (ops[k].kind == VEXA_OP_COPY)
            tokens += input_tree_tokens(input, ops[k].copy);
        else if (ops[k].kind != VEXA_OP_CLOSE)
            ++tokens;
    }
    return tokens;
}

}  // namespace vexa
