// Rust's keywords as the parser tells them apart from names.
#pragma once

#include <cstdint>

#include "support/str.h"

namespace vexa {

// X(Keyword enumerator, spelling). Strict and reserved keywords: never names.
#define VEXA_RESERVED_KEYWORDS(X)                                                                      \
    X(Underscore, "_") X(Abstract, "abstract") X(As, "as") X(Become, "become") X(Box, "box")          \
    X(Break, "break") X(Const, "const") X(Continue, "continue") X(Crate, "crate") X(Do, "do")          \
    X(Else, "else") X(Enum, "enum") X(Extern, "extern") X(False, "false") X(Final, "final")            \
    X(Fn, "fn") X(For, "for") X(If, "if") X(Impl, "impl") X(In, "in") X(Let, "let") X(Loop, "loop")   \
    X(Macro, "macro") X(Match, "match") X(Mod, "mod") X(Move, "move") X(Mut, "mut")                    \
    X(Override, "override") X(Priv, "priv") X(Pub, "pub") X(Ref, "ref") X(Return, "return")            \
    X(SelfValue, "self") X(SelfType, "Self") X(Static, "static") X(Struct, "struct") X(Super, "super") \
    X(Trait, "trait") X(True, "true") X(Type, "type") X(Typeof, "typeof") X(Unsafe, "unsafe")          \
    X(Unsized, "unsized") X(Use, "use") X(Virtual, "virtual") X(Where, "where") X(While, "while")      \
    X(Yield, "yield") X(DollarCrate, "$crate")

// Keywords only in some places or editions, names elsewhere. `async`,
// `await`, `dyn`, `try` and `gen` are among them: older editions use them
// as names, and an item that reaches a derive has already been parsed by
// rustc in its own edition.
#define VEXA_CONTEXTUAL_KEYWORDS(X) \
    X(Async, "async") X(Await, "await") X(Dyn, "dyn") X(Gen, "gen") X(Raw, "raw") X(Try, "try") X(Union, "union")

#define VEXA_KEYWORDS(X) VEXA_RESERVED_KEYWORDS(X) VEXA_CONTEXTUAL_KEYWORDS(X)

#define VEXA_KEYWORD_ENUMERATOR(keyword, spelling) keyword,
enum class Keyword : uint8_t {
    None,  // no keyword (raw identifiers are never keywords)
    VEXA_KEYWORDS(VEXA_KEYWORD_ENUMERATOR)
};
#undef VEXA_KEYWORD_ENUMERATOR

// The keyword spelled `text`, or Keyword::None.
Keyword keyword_of(Str text);

inline bool is_reserved(Keyword k) { return k != Keyword::None && k < Keyword::Async; }

// Keywords that may stand as a path segment: `self`, `super`, `crate`,
// `Self`, and the `$crate` of macro expansions.
inline bool is_path_keyword(Keyword k) {
    return k == Keyword::SelfValue || k == Keyword::SelfType || k == Keyword::Super ||
           k == Keyword::Crate || k == Keyword::DollarCrate;
}

}  // namespace vexa
