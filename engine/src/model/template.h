// A small quasi-quote: Rust template text with $PLACEHOLDERS, prepared once
// into ops and emitted many times.
//
// Notation: identifiers and keywords become identifiers; `::`, `->`, `=>`
// and `==` are joint pairs; every other punctuation character stands alone,
// even beside another; brackets make groups; a run of digits is an unsuffixed
// integer literal; $NAME and the like are replaced by the bound ops. Every
// created token has the call-site span.
#pragma once

#include "model/tokens.h"

namespace vexa {

enum class Slot : uint8_t {
    Name,
    Inner,
    Import,
    Variant,
    Items,
    Method,
    Prim,
    Arg,
    Op,
    Clauses,
    Param,
    Arms,
    Body,
    Count
};

// How a template writes each of its groups that holds no placeholder: as its
// tokens, or as one VEXA_OP_TEXT op holding its source text (the answer of
// vexa_expand_text).
enum class GroupOutput : uint8_t { Tokens, Text };

// What one emit reads: the placeholders' values and the form of its groups.
// A single op is kept by value; a longer value is a view of a stream that
// the caller keeps for the whole expansion (a temporary stream is refused).
class Bindings {
public:
    explicit Bindings(GroupOutput groups) : groups_(groups) {}

    Bindings& set(Slot slot, OpsView value);
    Bindings& set(Slot slot, const OpBuffer& value) { return set(slot, value.view()); }
    Bindings& set(Slot slot, OpBuffer&& value) = delete;
    Bindings& set(Slot slot, const Op& single);
    // Throws std::logic_error for a slot no one bound: a fault of the template's user.
    OpsView get(Slot slot) const;
    GroupOutput groups() const { return groups_; }

private:
    static constexpr size_t kSlots = static_cast<size_t>(Slot::Count);
    OpsView values_[kSlots] = {};
    Op singles_[kSlots] = {};
    bool bound_[kSlots] = {};
    bool single_[kSlots] = {};
    GroupOutput groups_;
};

class Template {
public:
    // `source` must outlive the template (a string literal). A malformed
    // template throws std::logic_error.
    explicit Template(const char* source);

    void emit(OpBuffer& out, const Bindings& bindings) const;
    // The template in two halves around its first `hole` placeholder, so a
    // long value (a body, the wrapped items) is written straight into `out`
    // between them instead of being built apart and copied in.
    void emit_before(OpBuffer& out, const Bindings& bindings, Slot hole) const;
    void emit_after(OpBuffer& out, const Bindings& bindings, Slot hole) const;
    size_t size() const { return tokens_.ops.size(); }

private:
    struct Prepared {
        std::vector<Op> ops;                // a placeholder is an op of kind kPlaceholder
        std::vector<uint32_t> placeholders;  // their positions in ops
        void find_placeholders();
    };

    const Prepared& prepared(GroupOutput groups) const;
    void emit_range(OpBuffer& out, const Bindings& bindings, size_t begin, size_t end) const;
    size_t position_of(const Prepared& p, Slot hole) const;

    Prepared tokens_;
    Prepared text_groups_;  // each group without a placeholder as one VEXA_OP_TEXT op
    std::vector<char> texts_;
};

inline void emit(OpBuffer& out, const Template& t, const Bindings& bindings) {
    t.emit(out, bindings);
}

}  // namespace vexa
