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
#include "support/atomic_pointer.h"

namespace vexa {

// X(Slot enumerator, its placeholder as written after `$`)
#define VEXA_SLOTS(X) \
    X(Name, NAME)     \
    X(Inner, INNER)   \
    X(Import, IMPORT) \
    X(Variant, VARIANT) \
    X(Items, ITEMS)   \
    X(Method, METHOD) \
    X(Prim, PRIM)     \
    X(Arg, ARG)       \
    X(Op, OP)         \
    X(Clauses, CLAUSES) \
    X(Param, PARAM)   \
    X(Arms, ARMS)     \
    X(Body, BODY)

#define VEXA_SLOT_ENUMERATOR(slot, placeholder) slot,
enum class Slot : uint8_t { VEXA_SLOTS(VEXA_SLOT_ENUMERATOR) Count };
#undef VEXA_SLOT_ENUMERATOR

// The placeholder of a slot as a template writes it, without the `$`.
const char* placeholder_name(Slot slot);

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
    bool is_bound(Slot slot) const { return bound_[static_cast<size_t>(slot)]; }
    // The value of a bound slot.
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
    // For static storage: `source` must outlive the template (a string
    // literal), and what the first emit reads is kept for the process.
    // Nothing is read before, so a template at namespace scope is constant-
    // initialized: no code runs before main, and a malformed template throws
    // InternalError from its first emit, inside the C ABI's catch.
    constexpr explicit Template(const char* source) : source_(source) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    void emit(OpBuffer& out, const Bindings& bindings) const;
    // The template in two halves around its first `hole` placeholder, so a
    // long value (a body, the wrapped items) is written straight into `out`
    // between them instead of being built apart and copied in.
    void emit_before(OpBuffer& out, const Bindings& bindings, Slot hole) const;
    void emit_after(OpBuffer& out, const Bindings& bindings, Slot hole) const;
    size_t size() const { return forms().tokens.ops.size(); }

private:
    struct Prepared {
        Array<Op> ops;                 // a placeholder is an op of kind kPlaceholder
        Array<uint32_t> placeholders;  // their positions in ops
        void find_placeholders();
    };
    // The template read once, in both group outputs. Made on first use and
    // kept for the life of the process: never destroyed, so nothing runs at
    // exit either.
    struct Forms {
        explicit Forms(const char* source);
        Prepared tokens;
        Prepared text_groups;  // each group without a placeholder as one VEXA_OP_TEXT op
        Array<char> texts;
    };

    const Forms& forms() const;
    const Prepared& prepared(GroupOutput groups) const;
    void emit_range(OpBuffer& out, const Bindings& bindings, size_t begin, size_t end) const;
    size_t position_of(const Prepared& p, Slot hole) const;

    const char* source_;
    mutable AtomicPointer<const Forms> forms_;
};

inline void emit(OpBuffer& out, const Template& t, const Bindings& bindings) {
    t.emit(out, bindings);
}

}  // namespace vexa
