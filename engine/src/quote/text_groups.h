// The groups a template writes from fixed text (only call-site tokens, no
// placeholder), each as one VEXA_OP_TEXT op holding its source text: the
// spelling of a template that an output of GroupOutput::Text holds.
#pragma once

#include "model/tokens.h"
#include "support/array.h"

namespace vexa {

// Copies `tokens` into `folded` with each outermost group that holds only
// call-site tokens (no copy, no placeholder, no other span, no invisible
// group) as one VEXA_OP_TEXT op: its source text, tokens separated by one
// space, a joint punctuation touching the next token. The texts are written
// into `text`, which must not change after (an Array's block survives a
// move).
void fold_call_site_groups(const Array<Op>& tokens, Array<Op>& folded, Array<char>& text);

}  // namespace vexa
