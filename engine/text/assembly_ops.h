// vexa_expand_text's answer as the shim reads it: its assembly turned back
// into the ops it stands for, so that the tests and the fuzzers can hold it
// against the answer's own ops.
#pragma once

#include <vector>

#include "vexa/engine.h"

namespace vexa {

// The ops that the shim makes of an assembly, in the order of the answer's
// ops: each step a group of its pieces (the last one the top level), a
// group piece the group made most recently and not yet taken, a name piece
// its entry of `names`, a repeated text the text piece kept as its number.
// Throws std::runtime_error, naming the fault, for an assembly the shim
// would refuse.
std::vector<vexa_op> ops_of_assembly(const vexa_assembly& assembly);

// Whether the assembly's text is its text pieces' texts, in order, each
// followed by one space: what the shim lexes in one go.
bool texts_are_joined(const vexa_assembly& assembly);

}  // namespace vexa
