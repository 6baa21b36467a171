// Newtype detection.
#pragma once

#include <optional>

#include "derives/derive_input.h"

namespace vexa {

// The type of a tuple struct's single field; aborts on a struct with exactly
// one named field.
std::optional<TokenRange> newtype_inner(const DeriveInput& input);

extern const char kNotNewtype[];

}  // namespace vexa
