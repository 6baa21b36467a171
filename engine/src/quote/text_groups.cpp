#include "quote/text_groups.h"

#include <cstring>

namespace vexa {

namespace {

bool is_call_site_leaf(const Op& op) {
    return op.span == VEXA_CALL_SITE && (op.kind == VEXA_OP_IDENT || op.kind == VEXA_OP_PUNCT || op.kind == VEXA_OP_LITERAL);
}

struct OpRange {
    uint32_t open;
    uint32_t close;
};

// The outermost groups made only of call-site tokens, in order. A group
// that closes as such replaces the ones found inside it; an explicit stack,
// so nesting depth cannot overflow ours.
Array<OpRange> call_site_groups(const Array<Op>& ops) {
    struct Open {
        uint32_t index;
        bool call_site;
        size_t found_before;  // groups found before this one opened
    };
    Array<OpRange> found;
    Array<Open> open;
    const uint32_t count = static_cast<uint32_t>(ops.size());
    for (uint32_t i = 0; i < count; ++i) {
        const Op& op = ops[i];
        if (op.kind == VEXA_OP_OPEN) {
            bool visible = op.flag != static_cast<uint8_t>(Delimiter::None);
            open.push_back({i, op.span == VEXA_CALL_SITE && visible, found.size()});
        } else if (op.kind == VEXA_OP_CLOSE) {
            if (open.empty()) break;  // malformed; the shim reports it
            Open group = open.back();
            open.pop_back();
            if (group.call_site) {
                found.resize(group.found_before);
                found.push_back({group.index, i});
            } else if (!open.empty()) {
                open.back().call_site = false;
            }
        } else if (!open.empty() && !is_call_site_leaf(op)) {
            open.back().call_site = false;
        }
    }
    return found;
}

// Room enough for the texts of the ops of `ranges`, separators included.
size_t text_bound(const Array<Op>& ops, const Array<OpRange>& ranges) {
    size_t bound = 0;
    for (OpRange r : ranges)
        for (uint32_t k = r.open; k <= r.close; ++k) bound += ops[k].text_len + 3;  // r#, delimiter, space
    return bound;
}

char* write_op_text(char* out, const Op& op) {
    static const char kOpen[] = "({[";
    static const char kClose[] = ")}]";
    if (op.kind == VEXA_OP_OPEN) {
        *out++ = kOpen[op.flag];
    } else if (op.kind == VEXA_OP_CLOSE) {
        *out++ = kClose[op.flag];
    } else {
        if (op.kind == VEXA_OP_IDENT && (op.flag & VEXA_FLAG_RAW)) {
            *out++ = 'r';
            *out++ = '#';
        }
        std::memcpy(out, op.text, op.text_len);
        out += op.text_len;
    }
    return out;
}

// The text op of the group `range` of `tokens`, its text written at `out`;
// `out` moves past it.
Op fold_group(const Array<Op>& tokens, OpRange range, char*& out) {
    char* const start = out;
    for (uint32_t k = range.open; k <= range.close; ++k) {
        out = write_op_text(out, tokens[k]);
        bool joint = tokens[k].kind == VEXA_OP_PUNCT && (tokens[k].flag & VEXA_FLAG_JOINT);
        if (k < range.close && !joint) *out++ = ' ';
    }
    Op folded{};
    folded.kind = VEXA_OP_TEXT;
    folded.span = VEXA_CALL_SITE;
    folded.copy = VEXA_CALL_SITE;
    folded.text = start;
    folded.text_len = static_cast<uint32_t>(out - start);
    return folded;
}

}  // namespace

void fold_call_site_groups(const Array<Op>& tokens, Array<Op>& folded, Array<char>& text) {
    folded.clear();
    const Array<OpRange> ranges = call_site_groups(tokens);
    // Sized once, so the texts' pointers stay valid as it is filled.
    text.assign(text_bound(tokens, ranges), '\0');
    char* out = text.data();
    size_t next = 0;
    const uint32_t count = static_cast<uint32_t>(tokens.size());
    for (uint32_t i = 0; i < count; ++i) {
        if (next < ranges.size() && i == ranges[next].open) {
            folded.push_back(fold_group(tokens, ranges[next], out));
            i = ranges[next++].close;
        } else {
            folded.push_back(tokens[i]);
        }
    }
}

}  // namespace vexa
