// The entry sequence every derive runs: parse the item, expand it, and hand
// back tokens or a failure.
#pragma once

#include "derives/derive_input.h"

namespace vexa {

struct Outcome {
    vexa_status status = VEXA_EXPANDED;
    OpBuffer output;   // when expanded: the derive's tokens or the compile error, in its group output
    Text message;      // when aborted
    TextStore texts;   // texts the output points into
};

// Parses the input as one item and runs derive number `derive` of the
// registry on it, writing into `outcome.output` (in the group output it
// holds). A parse failure becomes compile-error tokens; a derive's refusal
// an abort. `identifier_rules` may be null (see vexa_expand_text).
void run_derive(size_t derive, const Input& input, const vexa_identifier_rules* identifier_rules,
                Outcome& outcome);

// The same sequence for one row of the table: before the row's expansion
// function runs, the row's checks refuse what it does not take, the helper
// attribute read before or after the shape as the row says.
struct DeriveEntry;
void run_derive(const DeriveEntry& row, const Input& input, const vexa_identifier_rules* identifier_rules,
                Outcome& outcome);

}  // namespace vexa
