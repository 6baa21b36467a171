#include "tokens.h"

namespace vexa {

namespace {

// Each punctuation op points at its character in this table, so no text
// needs to be stored per token.
constexpr char kAscii[129] =
    "\0\1\2\3\4\5\6\7\10\11\12\13\14\15\16\17\20\21\22\23\24\25\26\27\30\31\32\33\34\35\36\37"
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\177";

Op make_op(vexa_op_kind kind, uint8_t flag, TokenIndex span, std::string_view text) {
    Op op{};
    op.kind = static_cast<uint8_t>(kind);
    op.flag = flag;
    op.span = span;
    op.copy = kCallSite;
    op.text = text.data();
    op.text_len = static_cast<uint32_t>(text.size());
    return op;
}

}  // namespace

Op ident_op(std::string_view text, TokenIndex span, bool raw) {
    return make_op(VEXA_OP_IDENT, raw ? VEXA_FLAG_RAW : 0, span, text);
}

Op copy_op(TokenIndex tree) {
    Op op = make_op(VEXA_OP_COPY, 0, tree, {});
    op.copy = tree;
    return op;
}

void TokenStream::punct(char c, Spacing spacing, TokenIndex span) {
    unsigned char u = static_cast<unsigned char>(c) & 0x7f;
    push(make_op(VEXA_OP_PUNCT, spacing == Spacing::Joint ? VEXA_FLAG_JOINT : 0, span,
                 std::string_view(&kAscii[u], 1)));
}

void TokenStream::operator2(std::string_view pair, TokenIndex span) {
    punct(pair[0], Spacing::Joint, span);
    punct(pair[1], Spacing::Alone, span);
}

void TokenStream::literal(std::string_view source, TokenIndex span) {
    push(make_op(VEXA_OP_LITERAL, 0, span, source));
}

void TokenStream::open(Delimiter d, TokenIndex span) {
    push(make_op(VEXA_OP_OPEN, static_cast<uint8_t>(d), span, {}));
}

void TokenStream::close(Delimiter d) {
    push(make_op(VEXA_OP_CLOSE, static_cast<uint8_t>(d), kCallSite, {}));
}

void TokenStream::group(Delimiter d, const TokenStream& inner, TokenIndex span) {
    open(d, span);
    append(inner);
    close(d);
}

void TokenStream::copy_range(const Input& input, TokenRange range) {
    for (TokenIndex i = range.begin; i < range.end; i = input.next_tree(i)) copy_tree(i);
}

void TokenStream::append(OpsView ops) {
    ops_.insert(ops_.end(), ops.data, ops.data + ops.size);
}

}  // namespace vexa
