// Expected outputs written as Rust, with the default wrapper.
#pragma once

#include <string>

#include "expand_support.h"

namespace vexa::testing {

inline std::string with_import(std::string text, const std::string& import) {
    for (size_t at; (at = text.find("IMPORT")) != std::string::npos;) text.replace(at, 6, import);
    return text;
}

// The anonymous-const wrapper around items that name the trait library as
// `_vexa_traits`.
inline std::string default_wrapped(const std::string& items) {
    return canonical(
        "#[allow(non_upper_case_globals, unused_qualifications)] const _: () = { "
        "#[allow(clippy::useless_attribute)] #[allow(rust_2018_idioms)] "
        "extern crate vexa_traits as _vexa_traits; " +
        with_import(items, "_vexa_traits") + " };");
}

}  // namespace vexa::testing
