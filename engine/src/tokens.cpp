/*
 * Builds a flat list of ops, in which a group is an open op, its contents and a close op, and can
 * then shrink that list. Ops point at their characters and do not own them, so the text given for
 * identifiers and literals must outlive the ops. fold_call_site_groups first marks the groups
 * whose tokens all carry the call-site span, then replaces each outermost one by a single text op
 * whose characters lie in `source`. The caller must therefore keep `source` alive and unchanged
 * while those ops are in use.
 */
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

// `text` comes without the "r#": raw is only a flag here, and the prefix is added when the op is
// written as text.
Op ident_op(std::string_view text, TokenIndex span, bool raw) {
    return make_op(VEXA_OP_IDENT, raw ? VEXA_FLAG_RAW : 0, span, text);
}

Op copy_op(TokenIndex tree) {
    Op op = make_op(VEXA_OP_COPY, 0, tree, {});
    op.copy = tree;
    return op;
}

void TokenStream::punct(char c, Spacing spacing, TokenIndex span) {
    // Seven bits keep the index within the table's 128 characters, whatever the sign of `char`.
    unsigned char u = static_cast<unsigned char>(c) & 0x7f;
    push(make_op(VEXA_OP_PUNCT, spacing == Spacing::Joint ? VEXA_FLAG_JOINT : 0, span,
                 std::string_view(&kAscii[u], 1)));
}

void TokenStream::operator2(std::string_view pair, TokenIndex span) {
    // For "=>" this pushes a joint '=' and an alone '>', which read back as one operator. `pair`
    // needs at least two characters; later ones are ignored.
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
    // A close has no span of its own; folding judges a group by the span of its open.
    push(make_op(VEXA_OP_CLOSE, static_cast<uint8_t>(d), kCallSite, {}));
}

void TokenStream::group(Delimiter d, const TokenStream& inner, TokenIndex span) {
    open(d, span);
    append(inner);
    close(d);
}

void TokenStream::copy_range(const Input& input, TokenRange range) {
    // Steps from tree to tree, so a whole group becomes one copy op; `range.begin` must be the
    // start of a tree.
    for (TokenIndex i = range.begin; i < range.end; i = input.next_tree(i)) copy_tree(i);
}

void TokenStream::append(OpsView ops) {
    // `ops` must not view this stream's own ops, which the insertion may move.
    ops_.insert(ops_.end(), ops.data, ops.data + ops.size);
}

}  // namespace vexa

namespace vexa {

namespace {

// Free to serve as the mark, because a close comes after its open and so never has index 0.
constexpr uint32_t kNotFolded = 0;

bool is_call_site_leaf(const Op& op) {
    return op.span == kCallSite && (op.kind == VEXA_OP_IDENT || op.kind == VEXA_OP_PUNCT || op.kind == VEXA_OP_LITERAL);
}

// For each open op of a group made only of call-site tokens, the index of
// its close op; kNotFolded elsewhere. An explicit stack, so nesting depth
// cannot overflow ours.
std::vector<uint32_t> call_site_groups(const std::vector<Op>& ops) {
    std::vector<uint32_t> close_of(ops.size(), kNotFolded);
    struct Open {
        uint32_t index;
        bool call_site;
    };
    std::vector<Open> open;
    for (uint32_t i = 0; i < ops.size(); ++i) {
        const Op& op = ops[i];
        if (op.kind == VEXA_OP_OPEN) {
            // An invisible group has no delimiters to write, so as text its grouping would be
            // lost; it never folds.
            open.push_back({i, op.span == kCallSite && op.flag != static_cast<uint8_t>(Delimiter::None)});
        } else if (op.kind == VEXA_OP_CLOSE && !open.empty()) {
            Open group = open.back();
            open.pop_back();
            if (group.call_site) close_of[group.index] = i;
            // A group that fails takes the one around it along, and so on outwards, while a
            // sibling made only of call-site tokens can still fold.
            if (!group.call_site && !open.empty()) open.back().call_site = false;
        } else if (!is_call_site_leaf(op) && !open.empty()) {
            open.back().call_site = false;
        }
    }
    return close_of;
}

void append_op_text(std::string& source, const Op& op) {
    // Indexed by the delimiter's number, so both strings must follow that order. Delimiter::None
    // never gets here, as no group that contains it is folded.
    static const char kOpen[] = "({[";
    static const char kClose[] = ")}]";
    switch (op.kind) {
    case VEXA_OP_OPEN: source += kOpen[op.flag]; break;
    case VEXA_OP_CLOSE: source += kClose[op.flag]; break;
    case VEXA_OP_IDENT:
        if (op.flag & VEXA_FLAG_RAW) source += "r#";
        source.append(op.text, op.text_len);
        break;
    default: source.append(op.text, op.text_len); break;
    }
}

}  // namespace

// `ops` must hold no text op yet: the last loop pairs text ops with `text_starts` purely by order.
void fold_call_site_groups(std::vector<Op>& ops, std::string& source) {
    std::vector<uint32_t> close_of = call_site_groups(ops);
    std::vector<size_t> text_starts;
    size_t kept = 0;
    for (uint32_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind != VEXA_OP_OPEN || close_of[i] == kNotFolded) {
            // `kept` never passes `i`, so compacting in place overwrites only ops already read.
            ops[kept++] = ops[i];
            continue;
        }
        // An offset, not a pointer, since `source` may move its characters as it grows.
        text_starts.push_back(source.size());
        for (uint32_t k = i; k <= close_of[i]; ++k) {
            append_op_text(source, ops[k]);
            bool joint = ops[k].kind == VEXA_OP_PUNCT && (ops[k].flag & VEXA_FLAG_JOINT);
            // No space after a joint punctuation, which must touch the next token, nor after the
            // group's close. A group of a, joint '=', alone '>' and b becomes "( a => b )".
            if (k < close_of[i] && !joint) source += ' ';
        }
        Op text{};
        text.kind = VEXA_OP_TEXT;
        text.span = kCallSite;
        text.copy = kCallSite;
        text.text_len = static_cast<uint32_t>(source.size() - text_starts.back());
        ops[kept++] = text;
        // Jumps over the nested groups too; they have marks of their own but are already part of
        // this text.
        i = close_of[i];
    }
    ops.resize(kept);
    // The texts point into `source` only now that it has stopped growing.
    size_t next = 0;
    for (Op& op : ops)
        if (op.kind == VEXA_OP_TEXT) op.text = source.data() + text_starts[next++];
}

}  // namespace vexa
