// Rust's keywords as the parser tells them apart from names.
#pragma once

#include <cstdint>
#include <string_view>

namespace vexa {

enum class Keyword : uint8_t {
    None,  // no keyword (raw identifiers are never keywords)
    // Strict and reserved keywords: never names.
    Underscore, Abstract, As, Become, Box, Break, Const, Continue, Crate, Do, Else, Enum,
    Extern, False, Final, Fn, For, If, Impl, In, Let, Loop, Macro, Match, Mod, Move, Mut,
    Override, Priv, Pub, Ref, Return, SelfValue, SelfType, Static, Struct, Super, Trait, True,
    Type, Typeof, Unsafe, Unsized, Use, Virtual, Where, While, Yield, DollarCrate,
    // Keywords only in some places or editions, names elsewhere. `async`,
    // `await`, `dyn`, `try` and `gen` are among them: older editions use them
    // as names, and an item that reaches a derive has already been parsed by
    // rustc in its own edition.
    Async, Await, Dyn, Gen, Raw, Try, Union,
};

// The keyword spelled `text`, or Keyword::None.
Keyword keyword_of(std::string_view text);

inline bool is_reserved(Keyword k) { return k != Keyword::None && k < Keyword::Async; }

// Keywords that may stand as a path segment: `self`, `super`, `crate`,
// `Self`, and the `$crate` of macro expansions.
inline bool is_path_keyword(Keyword k) {
    return k == Keyword::SelfValue || k == Keyword::SelfType || k == Keyword::Super ||
           k == Keyword::Crate || k == Keyword::DollarCrate;
}

}  // namespace vexa
