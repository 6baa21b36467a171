// String literals: the value of one from its source text, and back.
#pragma once

#include "support/maybe.h"
#include "support/str.h"
#include "support/text.h"

namespace vexa {

// The value of a string literal (`"..."` with every escape, or `r#"..."#`),
// given its source text with an optional suffix; nothing when the text is
// no string literal (byte and C strings, chars and numbers are not).
Maybe<Text> string_literal_value(Str source);

// The source text of an ordinary string literal whose value is `value`.
Text string_literal_source(Str value);

}  // namespace vexa
