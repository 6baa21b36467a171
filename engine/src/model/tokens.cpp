#include "model/tokens.h"

#include <cstring>

namespace vexa {

namespace {

// Each punctuation op points at its character in this table, so no text
// needs to be stored per token.
constexpr char kAscii[129] =
    "\0\1\2\3\4\5\6\7\10\11\12\13\14\15\16\17\20\21\22\23\24\25\26\27\30\31\32\33\34\35\36\37"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\177";

Op make_op(vexa_op_kind kind, uint8_t flag, Span span, Str text) {
    Op op{};
    op.kind = static_cast<uint8_t>(kind);
    op.flag = flag;
    op.span = span.raw();
    op.copy = VEXA_CALL_SITE;
    op.text = text.data();
    op.text_len = static_cast<uint32_t>(text.size());
    return op;
}

}  // namespace

Op ident_op(Str text, Span span, bool raw) {
    return make_op(VEXA_OP_IDENT, raw ? VEXA_FLAG_RAW : 0, span, text);
}

Op copy_op(TokenIndex tree) {
    Op op = make_op(VEXA_OP_COPY, 0, tree, {});
    op.copy = tree.value();
    return op;
}

void OpBuffer::punct(char c, Spacing spacing, Span span) {
    unsigned char u = static_cast<unsigned char>(c) & 0x7f;
    push(make_op(VEXA_OP_PUNCT, spacing == Spacing::Joint ? VEXA_FLAG_JOINT : 0, span,
                 Str(&kAscii[u], 1)));
}

void OpBuffer::operator2(Str pair, Span span) {
    punct(pair[0], Spacing::Joint, span);
    punct(pair[1], Spacing::Alone, span);
}

void OpBuffer::literal(Str source, Span span) {
    push(make_op(VEXA_OP_LITERAL, 0, span, source));
}

void OpBuffer::open(Delimiter d, Span span) {
    push(make_op(VEXA_OP_OPEN, static_cast<uint8_t>(d), span, {}));
}

void OpBuffer::close(Delimiter d) {
    push(make_op(VEXA_OP_CLOSE, static_cast<uint8_t>(d), kCallSite, {}));
}

void OpBuffer::copy_range(const Input& input, TokenRange range) {
    for (TokenIndex i = range.begin; i < range.end; i = input.next_tree(i)) copy_tree(i);
}

// Most runs between placeholders and most bound values are a few ops or
// none: pushed one by one (the engine's code shape at -Og: see the build
// flags in build/toolchain.rs).
void OpBuffer::append(OpsView ops) {
    if (ops.size <= 8) {
        for (size_t i = 0; i < ops.size; ++i) ops_.push_back(ops.data[i]);
    } else {
        ops_.append(ops.data, ops.size);
    }
}

}  // namespace vexa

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

// Room enough for the text of the ops of `ranges`, separators included.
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

}  // namespace

void fold_call_site_groups(Array<Op>& ops, Array<char>& text) {
    Array<OpRange> ranges = call_site_groups(ops);
    if (ranges.empty()) return;
    // Sized once, so the texts' pointers stay valid as it is filled.
    text.assign(text_bound(ops, ranges), '\0');
    char* const base = text.data();
    char* out = base;
    // Up to the first folded group the ops stay where they are.
    size_t kept = ranges[0].open;
    size_t next = 0;
    const uint32_t count = static_cast<uint32_t>(ops.size());
    for (uint32_t i = ranges[0].open; i < count; ++i) {
        if (next == ranges.size() || i != ranges[next].open) {
            ops[kept++] = ops[i];
            continue;
        }
        uint32_t close = ranges[next++].close;
        char* start = out;
        for (uint32_t k = i; k <= close; ++k) {
            out = write_op_text(out, ops[k]);
            bool joint = ops[k].kind == VEXA_OP_PUNCT && (ops[k].flag & VEXA_FLAG_JOINT);
            if (k < close && !joint) *out++ = ' ';
        }
        Op folded{};
        folded.kind = VEXA_OP_TEXT;
        folded.span = VEXA_CALL_SITE;
        folded.copy = VEXA_CALL_SITE;
        folded.text = start;
        folded.text_len = static_cast<uint32_t>(out - start);
        ops[kept++] = folded;
        i = close;
    }
    ops.resize(kept);
}

}  // namespace vexa
