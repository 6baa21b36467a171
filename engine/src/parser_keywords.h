// Rust's keywords as the parser tells them apart from names.
#pragma once

#include <string_view>

namespace vexa {

// Strict and reserved keywords of the 2018 edition onwards, `_` included.
// `async`, `await`, `dyn`, `try` and `gen` are left out: older editions use
// them as names, and an item that reaches a derive has already been parsed
// by rustc in its own edition.
bool is_keyword(std::string_view word);

// Keywords that may stand as a path segment: `self`, `super`, `crate`,
// `Self`, and the `$crate` of macro expansions.
bool is_path_keyword(std::string_view word);

}  // namespace vexa
