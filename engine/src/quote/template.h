// A small quasi-quote: Rust template text with $PLACEHOLDERS, prepared once
// into ops and emitted many times.
//
// Notation: identifiers and keywords become identifiers; `::`, `->`, `=>`
// and `==` are joint pairs; every other punctuation character stands alone,
// even beside another; brackets make groups; a run of digits is an unsuffixed
// integer literal; $NAME and the like are replaced by the bound ops. Every
// created token has the call-site span. A group without a placeholder is
// handed to the output in both its spellings (as tokens, and as one text op:
// quote/text_groups.h), and the output keeps the one it holds.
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

// What one emit reads: the placeholders' values. A single op is kept by
// value; a longer value is a view of a stream that the caller keeps for the
// whole expansion (a temporary stream is refused).
class Bindings {
public:
    Bindings& set(Slot slot, OpsView value);
    Bindings& set(Slot slot, const OpBuffer& value) { return set(slot, value.view()); }
    Bindings& set(Slot slot, OpBuffer&& value) = delete;
    Bindings& set(Slot slot, const Op& single);
    bool is_bound(Slot slot) const { return bound_[static_cast<size_t>(slot)]; }
    // The value of a bound slot.
    OpsView get(Slot slot) const;

private:
    static constexpr size_t kSlots = static_cast<size_t>(Slot::Count);
    OpsView values_[kSlots] = {};
    Op singles_[kSlots] = {};
    bool bound_[kSlots] = {};
    bool single_[kSlots] = {};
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
    // The number of ops an emit writes besides the bound values, at most.
    size_t size() const { return prepared().tokens.size(); }

private:
    // The template read once. Made on first use and kept for the life of the
    // process: never destroyed, so nothing runs at exit either.
    struct Prepared {
        explicit Prepared(const char* source);
        Array<Op> tokens;  // every token, a placeholder as an op of kind kPlaceholder
        Array<Op> text;    // the same, each group without a placeholder as one text op
        Array<char> texts; // of the text ops
        Array<Slot> slots; // the placeholders, in order
        // The created ops before each placeholder and, last, after the last one.
        Array<FixedOps> runs;
    };

    const Prepared& prepared() const;
    // Runs `first` to `last` with the values of the placeholders between them.
    void emit_runs(OpBuffer& out, const Bindings& bindings, size_t first, size_t last) const;
    size_t placeholder_of(Slot hole) const;

    const char* source_;
    mutable AtomicPointer<const Prepared> prepared_;
};

inline void emit(OpBuffer& out, const Template& t, const Bindings& bindings) {
    t.emit(out, bindings);
}

}  // namespace vexa
