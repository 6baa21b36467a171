#include "model/tokens.h"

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
