// The answer arranged for the shim (vexa_assembly in engine.h): the groups
// innermost first, each one's direct contents as one run of pieces, and all
// the fixed text in one buffer. Worked out here once, so that the shim's
// per-token work is a plain walk with no string building or regrowing.
#pragma once

#include "model/tokens.h"
#include "support/array.h"

namespace vexa {

// An array left uninitialised until written, where a growable array would
// fill its elements first (the code shape at -Og: build/toolchain.rs).
// (<memory> would cost every unit its parse.)
template <typename T>
class Uninitialized {
public:
    Uninitialized() = default;
    explicit Uninitialized(size_t size) : data_(new T[size]) {}
    Uninitialized(const Uninitialized&) = delete;
    Uninitialized& operator=(const Uninitialized&) = delete;
    Uninitialized(Uninitialized&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    Uninitialized& operator=(Uninitialized&& other) noexcept {
        if (this != &other) {
            delete[] data_;
            data_ = other.data_;
            other.data_ = nullptr;
        }
        return *this;
    }
    ~Uninitialized() { delete[] data_; }

    T* get() const { return data_; }
    T& operator[](size_t i) const { return data_[i]; }

private:
    T* data_ = nullptr;
};

using Piece = vexa_piece;

struct Assembly {
    Uninitialized<Piece> pieces;
    size_t piece_count = 0;
    Array<vexa_group_step> steps;
    Array<char> text;     // the text pieces point into it
    Array<Piece> names;   // the call-site identifiers, each once

    vexa_assembly view() const;
};

// Arranges the ops of one answer (groups balanced, as every derive writes
// them); throws InternalError for ops that do not nest.
void assemble(const Array<Op>& ops, Assembly& out);

}  // namespace vexa
