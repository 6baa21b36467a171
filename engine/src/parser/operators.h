// The operators of more than one character, as the parser matches them from
// consecutive joint punctuation records.
#pragma once

#include <cstddef>

namespace vexa {

// X(spelling, binding): longest first, so that the first operator that
// matches is the one rustc's lexer would have made. `binding` is its
// strength as a binary operator (expressions.cpp's Precedence, without the
// `k`); NotBinary ends an expression.
#define VEXA_COMPOUND_OPERATORS(X)                                                                \
    X("<<=", Assign) X(">>=", Assign) X("...", NotBinary) X("..=", Range) X("::", NotBinary)     \
    X("->", NotBinary) X("=>", NotBinary) X("==", Compare) X("!=", Compare) X("<=", Compare)     \
    X(">=", Compare) X("&&", And) X("||", Or) X("<<", Shift) X(">>", Shift) X("+=", Assign)       \
    X("-=", Assign) X("*=", Assign) X("/=", Assign) X("%=", Assign) X("^=", Assign) X("&=", Assign) \
    X("|=", Assign) X("..", Range)

namespace operators_detail {

#define VEXA_OPERATOR_LENGTH(spelling, binding) sizeof(spelling) - 1,
constexpr size_t kLengths[] = {VEXA_COMPOUND_OPERATORS(VEXA_OPERATOR_LENGTH)};
#undef VEXA_OPERATOR_LENGTH

constexpr bool longest_first() {
    for (size_t i = 1; i < sizeof(kLengths) / sizeof(kLengths[0]); ++i)
        if (kLengths[i] > kLengths[i - 1]) return false;
    return true;
}
static_assert(longest_first(), "VEXA_COMPOUND_OPERATORS must list the longest operators first");

}  // namespace operators_detail

}  // namespace vexa
