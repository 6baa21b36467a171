// The identifier constructor of the token model.
#pragma once

#include <string_view>

#include "model/tokens.h"

namespace vexa {

// An identifier from text; aborts unless the text is an identifier. The text
// must live as long as the output (a literal or a TextStore entry).
Op identifier(std::string_view text, TokenIndex span);

}  // namespace vexa
