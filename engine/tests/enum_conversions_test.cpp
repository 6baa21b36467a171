// FromPrimitive and ToPrimitive, token for token.
#include <gtest/gtest.h>

#include "derive_test_support.h"
#include "derives/registry.h"

namespace vexa::testing {
namespace {

TEST(FromPrimitive, UnitaryEnum) {
    Expansion e = expand("FromPrimitive", "enum E { A, B = 5 }");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    EXPECT_EQ(e.tokens,
              default_wrapped(
                  "impl _vexa_traits::FromPrimitive for E { #[allow(trivial_numeric_casts)] #[inline] "
                  "fn from_i64(n: i64) -> ::core::option::Option<Self> { "
                  "if n == E::A as i64 { ::core::option::Option::Some(E::A) } "
                  "else if n == E::B as i64 { ::core::option::Option::Some(E::B) } "
                  "else { ::core::option::Option::None } } "
                  "#[inline] fn from_u64(n: u64) -> ::core::option::Option<Self> { Self::from_i64(n as i64) } }"));
}

TEST(FromPrimitive, EnumWithoutVariants) {
    Expansion e = expand("FromPrimitive", "enum Never {}");
    EXPECT_NE(e.tokens.find(canonical("fn from_i64(_: i64) -> ::core::option::Option<Self> { { "
                                      "::core::option::Option::None } } #[inline] fn from_u64")),
              std::string::npos)
        << e.tokens;
}

// Up to 4,096 variants `from_i64` is one `else if` chain; past that, which
// rustc would recurse through once per link, a flat run of early returns.
TEST(FromPrimitive, LongEnumsCompareInAFlatRunOfReturns) {
    for (int variants : {4096, 4097}) {
        std::string item = "enum E {";
        std::string chain;
        std::string flat;
        for (int i = 0; i < variants; ++i) {
            const std::string v = "E::V" + std::to_string(i);
            item += " V" + std::to_string(i) + ",";
            chain += "if n == " + v + " as i64 { ::core::option::Option::Some(" + v + ") } else ";
            flat += "if n == " + v + " as i64 { return ::core::option::Option::Some(" + v + "); } ";
        }
        const std::string body = variants == 4096 ? chain + "{ ::core::option::Option::None }"
                                                  : flat + "::core::option::Option::None";
        Expansion e = expand("FromPrimitive", item + " }");
        ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
        EXPECT_EQ(e.tokens,
                  default_wrapped("impl _vexa_traits::FromPrimitive for E { #[allow(trivial_numeric_casts)] #[inline] "
                                  "fn from_i64(n: i64) -> ::core::option::Option<Self> { " + body + " } "
                                  "#[inline] fn from_u64(n: u64) -> ::core::option::Option<Self> { "
                                  "Self::from_i64(n as i64) } }"))
            << variants << " variants";
    }
}

TEST(ToPrimitive, UnitaryEnum) {
    Expansion e = expand("ToPrimitive", "#[repr(i8)] pub enum E { A, B = -1, C = 1 << 3 }");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    EXPECT_EQ(e.tokens,
              default_wrapped(
                  "impl _vexa_traits::ToPrimitive for E { #[inline] #[allow(trivial_numeric_casts)] "
                  "fn to_i64(&self) -> ::core::option::Option<i64> { ::core::option::Option::Some(match *self { "
                  "E::A => E::A as i64, E::B => E::B as i64, E::C => E::C as i64, }) } "
                  "#[inline] fn to_u64(&self) -> ::core::option::Option<u64> { self.to_i64().map(|x| x as u64) } }"));
}

TEST(ToPrimitive, EnumWithoutVariants) {
    Expansion e = expand("ToPrimitive", "enum Never {}");
    EXPECT_NE(e.tokens.find(canonical("fn to_i64(&self) -> ::core::option::Option<i64> { match *self {} }")),
              std::string::npos)
        << e.tokens;
}

TEST(Conversions, NewtypesForwardAllFourteenInOrder) {
    const char* prims[] = {"i64", "u64", "isize", "i8", "i16", "i32", "i128",
                           "usize", "u8", "u16", "u32", "u128", "f32", "f64"};
    std::string from = "impl IMPORT::FromPrimitive for W { ";
    std::string to = "impl IMPORT::ToPrimitive for W { ";
    for (const char* p : prims) {
        std::string prim = p;
        from += "#[inline] fn from_" + prim + "(n: " + prim + ") -> ::core::option::Option<Self> { <Vec<u8> as "
                "IMPORT::FromPrimitive>::from_" + prim + "(n).map(W) } ";
        to += "#[inline] fn to_" + prim + "(&self) -> ::core::option::Option<" + prim + "> { <Vec<u8> as "
              "IMPORT::ToPrimitive>::to_" + prim + "(&self.0) } ";
    }
    Expansion f = expand("FromPrimitive", "struct W(Vec<u8>);");
    EXPECT_EQ(f.tokens, default_wrapped(from + "}"));
    Expansion t = expand("ToPrimitive", "#[vexa_traits = \"IMPORT\"] struct W(Vec<u8>);");
    EXPECT_EQ(t.tokens, canonical(to + "}"));
}

TEST(Conversions, RefusedShapesAndVariants) {
    struct Case {
        const char* item;
        const char* message;  // after the derive's name in backticks
    };
    const Case cases[] = {
        {"struct P(u8, u8);", " can be applied only to enums and newtypes, P is neither"},
        {"struct U;", " can be applied only to enums and newtypes, U is neither"},
        {"struct N { a: u8, b: u8 }", " can be applied only to enums and newtypes, N is neither"},
        {"union r#match { a: u8 }", " can be applied only to enums and newtypes, r#match is neither"},
        {"enum C { Red, Green, Rgb(u8, u8, u8), Named { x: u8 } }",
         " can be applied only to unitary enums and newtypes, C::Rgb is either struct or tuple"},
        {"enum C { A() }", " can be applied only to unitary enums and newtypes, C::A is either struct or tuple"},
        {"enum r#enum { r#type {} }",
         " can be applied only to unitary enums and newtypes, r#enum::r#type is either struct or tuple"},
    };
    for (const DeriveEntry& row : kRegistry) {
        if (row.accepts != (kNewtypes | kUnitaryEnums)) continue;
        const char* derive = row.derive_name;
        for (const Case& c : cases) {
            Expansion e = expand(derive, c.item);
            EXPECT_EQ(e.status, VEXA_ABORTED) << c.item;
            EXPECT_EQ(e.message, std::string("`") + derive + "`" + c.message);
        }
        EXPECT_EQ(expand(derive, "struct W { x: u8 }").message.rfind("vexa-derive doesn't know", 0), 0u);
    }
}

TEST(Conversions, RawVariantNamesAreCopiedRaw) {
    Expansion e = expand("ToPrimitive", "enum E { r#fn }");
    EXPECT_NE(e.tokens.find("E :: r#fn => E :: r#fn as i64 ,"), std::string::npos) << e.tokens;
}

}  // namespace
}  // namespace vexa::testing
