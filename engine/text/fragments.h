// Macro fragments written in source text, for the tests and the fuzzers:
// rustc hands a `$t:ty`, `$p:path`, `$l:lifetime` ... fragment over as an
// invisible group, which source text cannot spell.
#pragma once

#include "text/lexer.h"

namespace vexa {

// Each `$( ... )` of the lexed source becomes a None-delimited group: the
// `$` is dropped and the parentheses become invisible.
void make_fragments_invisible(LexedSource& lexed);

}  // namespace vexa
