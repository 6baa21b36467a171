// The output token model: a flat list of operations that the shim replays
// into the compiler's token stream. A group is an open op, its contents and a
// close op; a copy op re-emits an input token tree with the user's spans.
#pragma once

#include "model/input.h"
#include "support/array.h"
#include "support/str.h"
#include "support/text.h"

namespace vexa {

using Op = vexa_op;

enum class Spacing : uint8_t { Alone, Joint };

// A read-only run of ops, e.g. a placeholder's value.
struct OpsView {
    const Op* data = nullptr;
    size_t size = 0;
};

Op ident_op(Str text, Span span = kCallSite, bool raw = false);
Op copy_op(TokenIndex tree);

// How an output holds the groups written from fixed text (only call-site
// tokens): as their tokens, or each as one VEXA_OP_TEXT op holding its
// source text (the answer of vexa_expand_text). The C entry chooses it for
// the output it hands to the derive.
enum class GroupOutput : uint8_t { Tokens, Text };

// Created ops in both spellings of their fixed groups (a template's run of
// ops between two placeholders): `text` is `tokens` with each fixed group
// as one text op.
struct FixedOps {
    OpsView tokens;
    OpsView text;
};

// The ops of an output (or of a part of one) as they are written, in order.
class OpBuffer {
public:
    OpBuffer() = default;
    explicit OpBuffer(GroupOutput groups) : groups_(groups) {}

    void ident(Str text, Span span = kCallSite) { push(ident_op(text, span)); }
    void punct(char c, Spacing spacing = Spacing::Alone, Span span = kCallSite);
    // `::`, `->`, `=>` or `==`: joint, then alone.
    void operator2(Str pair, Span span = kCallSite);
    void literal(Str source, Span span = kCallSite);
    void open(Delimiter d, Span span = kCallSite);
    void close(Delimiter d);
    void copy_tree(TokenIndex tree) { push(copy_op(tree)); }
    // Every whole token tree of the range, each as a copy.
    void copy_range(const Input& input, TokenRange range);
    void append(OpsView ops);
    void append(const OpBuffer& other) { append(other.view()); }
    // The spelling of `fixed` that this output holds.
    void append(const FixedOps& fixed) { append(groups_ == GroupOutput::Text ? fixed.text : fixed.tokens); }
    void push(const Op& op) { ops_.push_back(op); }

    OpsView view() const { return {ops_.data(), ops_.size()}; }
    const Array<Op>& ops() const { return ops_; }
    Array<Op>& ops() { return ops_; }
    // Room for `n` more ops, so a long expansion grows its buffer once.
    void reserve_more(size_t n) { ops_.reserve(ops_.size() + n); }
    // No ops, the same group output.
    void clear() { ops_ = Array<Op>(); }

private:
    Array<Op> ops_;
    GroupOutput groups_ = GroupOutput::Tokens;
};

// Texts made during one expansion (decoded attribute values, escaped
// messages). Ops point into it, so it lives as long as the output.
class TextStore {
public:
    Str keep(Text text) {
        texts_.push_back(static_cast<Text&&>(text));
        return texts_.back();
    }

private:
    Array<Text> texts_;  // a Text keeps its characters in place as it moves
};

}  // namespace vexa
