// The registry: every derive of the crate, in registry order, written once.
// The expansion functions' declarations, the engine's table and everything
// that lists the derives (the C ABI, vexa-expand, the tests, fuzzers and
// benchmarks) are made from VEXA_DERIVES; the Rust registrations in src/lib.rs
// and the bench crates are compared with it by registrations_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "derives/derive_input.h"

namespace vexa {

// The item shapes a derive expands (anything else it refuses).
enum Accepts : uint8_t {
    kNewtypes = 1,      // tuple structs with one field
    kUnitaryEnums = 2,  // enums without fields in any variant
    kOtherItems = 4,    // every other struct, enum or union
    kAnyItem = kNewtypes | kUnitaryEnums | kOtherItems,
};

// X(derive name, function name, helper attribute or nullptr, what it implements, Accepts)
// The function name is the Rust entry's; the C++ expansion is expand_<function name>.
#define VEXA_DERIVES(X)                                                                                      \
    X(FromPrimitive, from_primitive, "vexa_traits", "vexa_traits::FromPrimitive", kNewtypes | kUnitaryEnums) \
    X(ToPrimitive, to_primitive, "vexa_traits", "vexa_traits::ToPrimitive", kNewtypes | kUnitaryEnums)       \
    X(VexaOps, vexa_ops, nullptr, "core::ops::{Add, Sub, Mul, Div, Rem}", kNewtypes)                         \
    X(VexaCast, vexa_cast, "vexa_traits", "vexa_traits::VexaCast", kNewtypes)                                \
    X(Zero, zero, "vexa_traits", "vexa_traits::Zero", kNewtypes)                                             \
    X(One, one, "vexa_traits", "vexa_traits::One", kNewtypes)                                                \
    X(Vexa, vexa, "vexa_traits", "vexa_traits::Vexa", kNewtypes)                                             \
    X(Float, float, "vexa_traits", "vexa_traits::Float", kNewtypes)                                          \
    X(Signed, signed, "vexa_traits", "vexa_traits::Signed", kNewtypes)                                       \
    X(Unsigned, unsigned, "vexa_traits", "vexa_traits::Unsigned", kAnyItem)

using ExpandFn = TokenStream (*)(const DeriveInput&);

#define VEXA_DECLARE_EXPANSION(derive, function, ...) TokenStream expand_##function(const DeriveInput& input);
VEXA_DERIVES(VEXA_DECLARE_EXPANSION)
#undef VEXA_DECLARE_EXPANSION

struct DeriveEntry {
    const char* derive_name;       // as written in #[derive(...)]
    const char* function_name;     // the Rust entry function
    const char* helper_attribute;  // nullptr when the derive registers none
    const char* implements;        // the trait, or for VexaOps the operator traits
    uint8_t accepts;               // Accepts bits
    ExpandFn expand;
};

#define VEXA_REGISTRY_ROW(derive, function, helper, implements, accepts) \
    {#derive, #function, helper, implements, static_cast<uint8_t>(accepts), expand_##function},
inline constexpr DeriveEntry kRegistry[] = {VEXA_DERIVES(VEXA_REGISTRY_ROW)};
#undef VEXA_REGISTRY_ROW

// Also the answer "no such derive" wherever a position is looked up.
inline constexpr size_t kDeriveCount = sizeof(kRegistry) / sizeof(kRegistry[0]);

// The registry position of a derive name, or kDeriveCount (for the tests and tools).
constexpr size_t derive_position(std::string_view derive_name) {
    size_t i = 0;
    while (i < kDeriveCount && derive_name != kRegistry[i].derive_name) ++i;
    return i;
}

}  // namespace vexa
