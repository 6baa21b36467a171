// Whole expansions of the newtype forwarding derives, token for token.
#include <gtest/gtest.h>

#include "derive_test_support.h"

namespace vexa::testing {
namespace {

struct Whole {
    const char* derive;
    const char* impl;  // for `struct Meters(f64);`, IMPORT standing for the import path
};

// A method returning Self wraps the forwarded result in `Meters(...)`, while bool results pass
// through unchanged. Where the result is an Option or a Result, the constructor itself is passed
// to map, so a failure keeps its original form. Unsigned has no methods and expands to an empty
// impl.
const Whole kWhole[] = {
    {"Zero",
     "impl IMPORT::Zero for Meters { #[inline] fn zero() -> Self { Meters(<f64 as IMPORT::Zero>::zero()) } "
     "#[inline] fn is_zero(&self) -> bool { <f64 as IMPORT::Zero>::is_zero(&self.0) } }"},
    {"One",
     "impl IMPORT::One for Meters { #[inline] fn one() -> Self { Meters(<f64 as IMPORT::One>::one()) } "
     "#[inline] fn is_one(&self) -> bool { <f64 as IMPORT::One>::is_one(&self.0) } }"},
    {"Signed",
     "impl IMPORT::Signed for Meters { "
     "#[inline] fn abs(&self) -> Self { Meters(<f64 as IMPORT::Signed>::abs(&self.0)) } "
     "#[inline] fn abs_sub(&self, other: &Self) -> Self { Meters(<f64 as IMPORT::Signed>::abs_sub(&self.0, &other.0)) } "
     "#[inline] fn signum(&self) -> Self { Meters(<f64 as IMPORT::Signed>::signum(&self.0)) } "
     "#[inline] fn is_positive(&self) -> bool { <f64 as IMPORT::Signed>::is_positive(&self.0) } "
     "#[inline] fn is_negative(&self) -> bool { <f64 as IMPORT::Signed>::is_negative(&self.0) } }"},
    {"Unsigned", "impl IMPORT::Unsigned for Meters {}"},
    {"Vexa",
     "impl IMPORT::Vexa for Meters { type FromStrRadixErr = <f64 as IMPORT::Vexa>::FromStrRadixErr; "
     "#[inline] fn from_str_radix(s: &str, radix: u32) -> ::core::result::Result<Self, Self::FromStrRadixErr> "
     "{ <f64 as IMPORT::Vexa>::from_str_radix(s, radix).map(Meters) } }"},
    {"VexaCast",
     "impl IMPORT::VexaCast for Meters { #[inline] fn from<T: IMPORT::ToPrimitive>(n: T) -> "
     "::core::option::Option<Self> { <f64 as IMPORT::VexaCast>::from(n).map(Meters) } }"},
};

TEST(Forwarding, WholeExpansionsWithTheDefaultAndAnExplicitImport) {
    for (const Whole& w : kWhole) {
        // The status is asserted first, so a refused derive shows its message instead of a
        // confusing token mismatch.
        Expansion plain = expand(w.derive, "struct Meters(f64);");
        ASSERT_EQ(plain.status, VEXA_EXPANDED) << w.derive << ": " << plain.message;
        // Without an import attribute the impl sits inside a wrapper that default_wrapped adds to
        // the expected text.
        EXPECT_EQ(plain.tokens, default_wrapped(w.impl)) << w.derive;
        // With the attribute, the named path replaces IMPORT and the impl stands alone, without
        // the wrapper.
        Expansion explicit_import = expand(w.derive, "#[vexa_traits = \"numeric\"] struct Meters(f64);");
        EXPECT_EQ(explicit_import.tokens, canonical(with_import(w.impl, "numeric"))) << w.derive;
    }
}

TEST(Forwarding, CreatedTokensHaveTheCallSiteAndCopiesKeepTheirSpans) {
    Expansion e = expand("One", "#[derive(One)]\npub struct Count(pub u32);");
    EXPECT_NE(e.spans.find("impl _vexa_traits : : One for {copy of Count@2:12} {"), std::string::npos) << e.spans;
    EXPECT_NE(e.spans.find("{copy of Count@2:12} ( < {copy of u32@2:22} as"), std::string::npos) << e.spans;
    // Neither the visibility nor the derive attribute of the input may reach the output.
    EXPECT_EQ(e.spans.find("pub"), std::string::npos);
    EXPECT_EQ(e.spans.find("derive"), std::string::npos);
}

TEST(Forwarding, GenericsAreDroppedFromTheHeader) {
    // The header names only `Wrapper`, without parameters or a where clause, while the field type
    // is copied token for token, lifetime and array length included.
    Expansion e = expand("Zero", "struct Wrapper<'a, T: Copy + 'a, const N: usize = 3>(&'a [T; N]) where T: Default;");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    EXPECT_NE(e.tokens.find("impl _vexa_traits :: Zero for Wrapper {"), std::string::npos) << e.tokens;
    EXPECT_NE(e.tokens.find("< & 'a [ T ; N ] as _vexa_traits :: Zero >"), std::string::npos) << e.tokens;
}

TEST(Forwarding, VexaOpsIsFiveBareImplsInOrder) {
    std::string expected;
    // Only the first entry spells out std::pair. The list's element type is deduced from it, and
    // the other braces convert to that type.
    for (auto [op, method] : {std::pair{"Add", "add"}, {"Sub", "sub"}, {"Mul", "mul"}, {"Div", "div"}, {"Rem", "rem"}})
        expected += std::string("impl ::core::ops::") + op + " for Meters { type Output = Self; #[inline] fn " + method +
                    "(self, other: Self) -> Self { Meters(<f64 as ::core::ops::" + op + ">::" + method +
                    "(self.0, other.0)) } } ";
    // These impls name ::core::ops directly, so the import attribute changes nothing and the
    // output has no wrapper.
    Expansion e = expand("VexaOps", "#[vexa_traits = \"ignored\"] struct Meters(f64);");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    EXPECT_EQ(e.tokens, canonical(expected));
}

// Collects method names in order of appearance by searching the canonical token text, where single
// spaces separate the tokens. It relies on each method being preceded by the inline attribute.
std::vector<std::string> float_method_names(const std::string& tokens) {
    std::vector<std::string> names;
    for (size_t at = tokens.find("# [ inline ] fn "); at != std::string::npos;
         at = tokens.find("# [ inline ] fn ", at + 1)) {
        // The searched marker is 16 characters long, so the name starts right after it and runs to
        // the next space.
        size_t start = at + 16;
        names.push_back(tokens.substr(start, tokens.find(' ', start) - start));
    }
    return names;
}

TEST(Float, FiftySevenMethodsInOrder) {
    Expansion e = expand("Float", "struct Meters(f64);");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    const std::vector<std::string> expected = {
        "nan", "infinity", "neg_infinity", "neg_zero", "min_value", "min_positive_value", "max_value",
        "is_nan", "is_infinite", "is_finite", "is_normal", "classify", "floor", "ceil", "round", "trunc",
        "fract", "abs", "signum", "is_sign_positive", "is_sign_negative", "mul_add", "recip", "powi",
        "powf", "sqrt", "exp", "exp2", "ln", "log", "log2", "log10", "max", "min", "abs_sub", "cbrt",
        "hypot", "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "sin_cos", "exp_m1", "ln_1p",
        "sinh", "cosh", "tanh", "asinh", "acosh", "atanh", "integer_decode", "epsilon", "to_degrees",
        "to_radians"};
    // Comparing whole vectors checks the order and the count as well as the names, so a missing,
    // extra or moved method fails.
    EXPECT_EQ(float_method_names(e.tokens), expected);
    // An empty impl supplies the expected surroundings. Cutting its last five characters, `} } ;`,
    // leaves the text up to and including the impl's opening brace, which is where the methods
    // begin.
    std::string frame = default_wrapped("impl IMPORT::Float for Meters {}");
    std::string head = frame.substr(0, frame.size() - std::string("} } ;").size());
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(e.tokens.rfind(head, 0), 0u) << e.tokens;
    EXPECT_EQ(e.tokens.substr(e.tokens.size() - 5), "} } ;");
}

TEST(Float, EachFormAsWritten) {
    // Using IMPORT itself as the import path lets the forms below match the output without
    // substitution.
    Expansion e = expand("Float", "#[vexa_traits = \"IMPORT\"] struct Meters(f64);");
    // One sample for each shape of signature. Arguments of type Self are unwrapped with `.0`, but
    // the i32 of powi is passed as it is. sin_cos has to take the pair apart to wrap each half;
    // its parentheses mark two adjacent strings as one entry.
    const char* forms[] = {
        "#[inline] fn nan() -> Self { Meters(<f64 as IMPORT::Float>::nan()) }",
        "#[inline] fn is_nan(self) -> bool { <f64 as IMPORT::Float>::is_nan(self.0) }",
        "#[inline] fn classify(self) -> ::core::num::FpCategory { <f64 as IMPORT::Float>::classify(self.0) }",
        "#[inline] fn floor(self) -> Self { Meters(<f64 as IMPORT::Float>::floor(self.0)) }",
        "#[inline] fn mul_add(self, a: Self, b: Self) -> Self { Meters(<f64 as IMPORT::Float>::mul_add(self.0, a.0, b.0)) }",
        "#[inline] fn powi(self, n: i32) -> Self { Meters(<f64 as IMPORT::Float>::powi(self.0, n)) }",
        "#[inline] fn powf(self, n: Self) -> Self { Meters(<f64 as IMPORT::Float>::powf(self.0, n.0)) }",
        "#[inline] fn log(self, base: Self) -> Self { Meters(<f64 as IMPORT::Float>::log(self.0, base.0)) }",
        "#[inline] fn atan2(self, other: Self) -> Self { Meters(<f64 as IMPORT::Float>::atan2(self.0, other.0)) }",
        ("#[inline] fn sin_cos(self) -> (Self, Self) { let (x, y) = <f64 as IMPORT::Float>::sin_cos(self.0); "
         "(Meters(x), Meters(y)) }"),
        "#[inline] fn integer_decode(self) -> (u64, i16, i8) { <f64 as IMPORT::Float>::integer_decode(self.0) }",
    };
    // Each form may appear anywhere in the output; the order of the methods is covered by the test
    // above.
    for (const char* form : forms) EXPECT_NE(e.tokens.find(canonical(form)), std::string::npos) << form;
    std::string last = canonical("#[inline] fn to_radians(self) -> Self { Meters(<f64 as IMPORT::Float>::to_radians(self.0)) }");
    // The explicit import leaves no wrapper, so only the impl's own ` }` follows the last method.
    // The two extra characters in the length account for it.
    EXPECT_EQ(e.tokens.substr(e.tokens.size() - last.size() - 2), last + " }");
}

}  // namespace
}  // namespace vexa::testing
