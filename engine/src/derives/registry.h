// The registry: every derive of the crate, in registry order, written once.
// The expansion functions' declarations, the engine's table and everything
// that lists the derives (the C ABI, vexa-expand, the tests, fuzzers and
// benchmarks) are made from VEXA_DERIVES; the Rust registrations in src/lib.rs
// and the bench crates are compared with it by registrations_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "support/str.h"

#include "derives/derive_input.h"
#include "model/item_shape.h"

namespace vexa {

// The item shapes a derive expands (anything else run_derive refuses): one
// bit per ShapeKind.
enum Accepts : uint8_t {
    kNewtypes = 1 << static_cast<int>(ShapeKind::Newtype),
    kUnitaryEnums = 1 << static_cast<int>(ShapeKind::UnitaryEnum),
    kOtherItems = 1 << static_cast<int>(ShapeKind::Other),
    kAnyItem = kNewtypes | kUnitaryEnums | kOtherItems,
};

// Whether run_derive reads the helper attribute, and whether before or after
// it checks the shape: which message a user sees when both are wrong.
enum HelperRead : uint8_t {
    kNoHelper,     // the derive registers no helper attribute and reads none
    kHelperFirst,  // the attribute, then the shape
    kShapeFirst,   // the shape, then the attribute
};

// X(derive name, function name, helper attribute or nullptr, what it implements, Accepts, HelperRead)
// The function name is the Rust entry's; the C++ expansion is expand_<function name>.
#define VEXA_DERIVES(X)                                                                                 \
    X(FromPrimitive, from_primitive, "vexa_traits", "vexa_traits::FromPrimitive", kNewtypes | kUnitaryEnums, \
      kHelperFirst)                                                                                     \
    X(ToPrimitive, to_primitive, "vexa_traits", "vexa_traits::ToPrimitive", kNewtypes | kUnitaryEnums,  \
      kHelperFirst)                                                                                     \
    X(VexaOps, vexa_ops, nullptr, "core::ops::{Add, Sub, Mul, Div, Rem}", kNewtypes, kNoHelper)         \
    X(VexaCast, vexa_cast, "vexa_traits", "vexa_traits::VexaCast", kNewtypes, kShapeFirst)              \
    X(Zero, zero, "vexa_traits", "vexa_traits::Zero", kNewtypes, kShapeFirst)                           \
    X(One, one, "vexa_traits", "vexa_traits::One", kNewtypes, kShapeFirst)                              \
    X(Vexa, vexa, "vexa_traits", "vexa_traits::Vexa", kNewtypes, kShapeFirst)                           \
    X(Float, float, "vexa_traits", "vexa_traits::Float", kNewtypes, kShapeFirst)                        \
    X(Signed, signed, "vexa_traits", "vexa_traits::Signed", kNewtypes, kShapeFirst)                     \
    X(Unsigned, unsigned, "vexa_traits", "vexa_traits::Unsigned", kAnyItem, kHelperFirst)

// What run_derive says of a shape that a row does not accept. Each row's
// `accepts` is one of these sets, and the set decides the messages:
//   kNewtypes                  kNotNewtype, or kNamedNewtype for a struct of one named field
//   kNewtypes | kUnitaryEnums  "`NAME` can be applied only to enums and newtypes, ITEM is neither"
//                              (the kNeither pieces), "`NAME` can be applied only to unitary enums
//                              and newtypes, ITEM::VARIANT is either struct or tuple" for an enum
//                              with fields (the kVariantWithFields pieces), or kNamedNewtype
//   kAnyItem                   none
inline constexpr char kNotNewtype[] = "This trait can only be derived for newtypes";
inline constexpr char kNamedNewtype[] =
    "vexa-derive doesn't know how to handle newtypes with named fields yet. Please use a "
    "tuple-style newtype, or submit a PR!";
inline constexpr char kNeitherBefore[] = "` can be applied only to enums and newtypes, ";
inline constexpr char kNeitherAfter[] = " is neither";
inline constexpr char kVariantWithFieldsBefore[] = "` can be applied only to unitary enums and newtypes, ";
inline constexpr char kVariantWithFieldsAfter[] = " is either struct or tuple";

constexpr bool has_refusal_messages(uint8_t accepts) {
    return accepts == kNewtypes || accepts == (kNewtypes | kUnitaryEnums) || accepts == kAnyItem;
}

constexpr bool accepts_shape(uint8_t accepts, ShapeKind shape) {
    return (accepts & (1 << static_cast<int>(shape))) != 0;
}

// Writes the derive's output into `out`, which holds the group output that
// the C entry chose.
using ExpandFn = void (*)(const DeriveInput&, OpBuffer& out);

#define VEXA_DECLARE_EXPANSION(derive, function, ...) void expand_##function(const DeriveInput& input, OpBuffer& out);
VEXA_DERIVES(VEXA_DECLARE_EXPANSION)
#undef VEXA_DECLARE_EXPANSION

struct DeriveEntry {
    const char* derive_name;       // as written in #[derive(...)]
    const char* function_name;     // the Rust entry function
    const char* helper_attribute;  // nullptr when the derive registers none
    const char* implements;        // the trait, or for VexaOps the operator traits
    uint8_t accepts;               // Accepts bits
    HelperRead helper_read;
    ExpandFn expand;
};

#define VEXA_REGISTRY_ROW(derive, function, helper, implements, accepts, helper_read) \
    {#derive, #function, helper, implements, static_cast<uint8_t>(accepts), helper_read, expand_##function},
inline constexpr DeriveEntry kRegistry[] = {VEXA_DERIVES(VEXA_REGISTRY_ROW)};
#undef VEXA_REGISTRY_ROW

// A row either reads the helper attribute it registers or registers none,
// and its shapes are a set that has refusal messages.
constexpr bool row_is_consistent(const DeriveEntry& row) {
    return (row.helper_attribute == nullptr) == (row.helper_read == kNoHelper) &&
           has_refusal_messages(row.accepts);
}

template <size_t N>
constexpr bool rows_are_consistent(const DeriveEntry (&rows)[N]) {
    for (const DeriveEntry& row : rows)
        if (!row_is_consistent(row)) return false;
    return true;
}
static_assert(rows_are_consistent(kRegistry), "a row of VEXA_DERIVES reads a helper it does not register, "
                                              "or accepts shapes that have no refusal messages");

// Also the answer "no such derive" wherever a position is looked up.
inline constexpr size_t kDeriveCount = sizeof(kRegistry) / sizeof(kRegistry[0]);

// The registry position of a derive name, or kDeriveCount (for the tests and tools).
constexpr size_t derive_position(Str derive_name) {
    size_t i = 0;
    while (i < kDeriveCount && derive_name != kRegistry[i].derive_name) ++i;
    return i;
}

}  // namespace vexa
