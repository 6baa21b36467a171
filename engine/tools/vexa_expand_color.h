// `--color`: the output with ANSI colors, read by the engine's own lexer:
// keywords, literals and comments told apart, and the generated code's
// other tokens in a color of their own.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vexa::tools {

// `text` colored; `generated` holds the byte ranges of generated code.
// Text that does not lex is returned as it is.
std::string colored(const std::string& text, const std::vector<std::pair<size_t, size_t>>& generated);

// `--color WHEN`: `always`, `never`, or `auto` (standard output is a
// terminal, NO_COLOR is not set and TERM is not `dumb`); false for any other WHEN.
bool color_choice(const std::string& when, bool& color);

}  // namespace vexa::tools
