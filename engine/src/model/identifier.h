// The identifier constructor of the token model.
#pragma once

#include "model/tokens.h"
#include "vexa/engine.h"

namespace vexa {

// An identifier from text; aborts unless the text is an identifier. The text
// must live as long as the output (a literal or a TextStore entry). `rules`,
// when given, are the compiler's: they judge a text that is not all ASCII
// and show it in the message; the engine's own tables judge everything else.
Op identifier(Str text, Span span, const vexa_identifier_rules* rules);

}  // namespace vexa
