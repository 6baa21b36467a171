// The answer arranged for the shim (vexa_assembly in engine.h): the groups
// innermost first, each one's direct contents as one run of pieces, and all
// the fixed text in one buffer. Worked out here once, so that the shim's
// per-token work is a plain walk with no string building or regrowing.
#pragma once

#include <memory>
#include <vector>

#include "model/tokens.h"

namespace vexa {

struct Assembly {
    std::unique_ptr<Op[]> pieces;  // left uninitialised until written: no fill at -Og
    size_t piece_count = 0;
    std::vector<vexa_group_step> steps;
    std::vector<char> text;  // the text pieces point into it
    std::vector<Op> names;   // the call-site identifiers, each once

    vexa_assembly view() const;
};

// Arranges the ops of one answer (groups balanced, as every derive writes
// them); throws std::logic_error for ops that do not nest.
void assemble(const std::vector<Op>& ops, Assembly& out);

}  // namespace vexa
