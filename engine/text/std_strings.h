// The engine's own strings as the standard library's, for the text
// library, the tests and the tools (which use std freely).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "support/str.h"
#include "support/text.h"

namespace vexa {

inline std::string_view std_view(Str text) { return {text.data(), text.size()}; }
inline std::string std_string(Str text) { return {text.data(), text.size()}; }

inline std::ostream& operator<<(std::ostream& out, Str text) { return out << std_view(text); }
inline std::ostream& operator<<(std::ostream& out, const Text& text) { return out << std_view(text); }

}  // namespace vexa
