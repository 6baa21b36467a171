// String literals: the value of one from its source text, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexa {

// The value of a string literal (`"..."` with every escape, or `r#"..."#`),
// given its source text with an optional suffix; nullopt when the text is
// no string literal (byte and C strings, chars and numbers are not).
std::optional<std::string> string_literal_value(std::string_view source);

// The source text of an ordinary string literal whose value is `value`.
std::string string_literal_source(std::string_view value);

}  // namespace vexa
