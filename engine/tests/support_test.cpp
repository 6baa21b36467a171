// The import path of the trait library, its wrapper, and newtype detection,
// seen through the derives that use them.
#include <gtest/gtest.h>

#include "derives/import_path.h"
#include "expand_support.h"

namespace vexa::testing {
namespace {

// Ends inside the const's block: the `{` opened here stays open until wrapped() closes it behind
// the items.
const char kWrapperOpen[] =
    "#[allow(non_upper_case_globals, unused_qualifications)] const _: () = { "
    "#[allow(clippy::useless_attribute)] #[allow(rust_2018_idioms)] "
    "extern crate vexa_traits as _vexa_traits; ";

// Joins frame and items before canonical sees them, so that it gets balanced text and the items
// can be written in ordinary Rust spacing.
std::string wrapped(const std::string& items) { return canonical(kWrapperOpen + items + " };"); }

const char kZeroMeters[] =
    "impl IMPORT::Zero for Meters { "
    "#[inline] fn zero() -> Self { Meters(<f64 as IMPORT::Zero>::zero()) } "
    "#[inline] fn is_zero(&self) -> bool { <f64 as IMPORT::Zero>::is_zero(&self.0) } }";

std::string zero_meters(const std::string& import) {
    std::string out = kZeroMeters;
    // Each round searches from the start again and ends once no IMPORT is left, so `import` must
    // not itself contain that word or the loop would never finish. The 6 is the length of IMPORT.
    for (size_t at; (at = out.find("IMPORT")) != std::string::npos;) out.replace(at, 6, import);
    return out;
}

TEST(VexaTraits, DefaultImportIsWrappedInAnAnonymousConst) {
    Expansion e = expand("Zero", "struct Meters(f64);");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    EXPECT_EQ(e.tokens, wrapped(zero_meters("_vexa_traits")));
}

TEST(VexaTraits, AnonConstTrickEnclosesEvenNoItems) {
    OpBuffer out;
    // Calls the wrapper directly with a callback that adds nothing, so what comes out is the frame
    // alone, without a derive's items in between.
    anon_const_trick(out, [] {});
    EXPECT_EQ(render(std::vector<vexa_op>(out.ops().begin(), out.ops().end()), LexedSource()), wrapped(""));
}

TEST(VexaTraits, ExplicitImportIsReturnedUnwrapped) {
    Expansion e = expand("Zero", "#[vexa_traits = \"some_other_ident\"] struct Meters(f64);");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    // Compared without wrapped(): a crate named by the attribute gets neither the const nor the
    // `extern crate` line, and its name stands directly in the paths.
    EXPECT_EQ(e.tokens, canonical(zero_meters("some_other_ident")));
}

TEST(VexaTraits, ExplicitImportHasTheSpanOfTheStringLiteral) {
    Expansion e = expand("Unsigned", "#[vexa_traits = \"other\"]\nstruct S;");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    EXPECT_EQ(e.spans, "impl other@1:17 : : Unsigned for {copy of S@2:8} { }");
}

TEST(VexaTraits, HelperAttributeForms) {
    struct Case {
        const char* attributes;
        // The import expected when the derive expands, or the whole error message when it aborts.
        const char* import_or_message;
    };
    const Case cases[] = {
        {"#[vexa_traits = \"a\"] #[vexa_traits = \"b\"]", "a"},
        {"#[vexa_traits = \"a\"] #[vexa_traits]", "a"},
        {"#[vexa_traits = r#\"raw\"#]", "raw"},
        {"#[vexa_traits = \"\\x61b\\u{63}\"]", "abc"},
        {"#[vexa_traits = \"_\"]", "_"},
        {"#[a::vexa_traits = 1] #[doc = \"x\"] #[repr(C)]", "_vexa_traits"},
        {"#[vexa_traits]", "#[vexa_traits] attribute value must be a str"},
        {"#[vexa_traits(a)]", "#[vexa_traits] attribute value must be a str"},
        {"#[vexa_traits = 1]", "#[vexa_traits] attribute value must be a str"},
        {"#[vexa_traits = b\"a\"]", "#[vexa_traits] attribute value must be a str"},
        {"#[vexa_traits = some::path]", "#[vexa_traits] attribute value must be a str"},
        {"#[vexa_traits = concat!(\"a\")]", "#[vexa_traits] attribute value must be a str"},
        {"#[vexa_traits] #[vexa_traits = \"a\"]", "#[vexa_traits] attribute value must be a str"},
        {"#[vexa_traits = \"a::b\"]", "`\"a::b\"` is not a valid identifier"},
        {"#[vexa_traits = \"::vexa_traits\"]", "`\"::vexa_traits\"` is not a valid identifier"},
        {"#[vexa_traits = \"\"]", "`\"\"` is not a valid identifier"},
        {"#[vexa_traits = \"a b\\n\"]", "`\"a b\\n\"` is not a valid identifier"},
        // The path raw, or from `$path` and `$meta` fragments, written `$(...)`.
        {"#[r#vexa_traits = \"a\"]", "a"},
        {"#[$(vexa_traits) = \"a\"]", "a"},
        {"#[$($(r#vexa_traits)) = $(\"a\")]", "a"},
        {"#[$(vexa_traits = \"a\")]", "a"},
        {"#[$($(vexa_traits) = \"a\")]", "a"},
        {"#[$(a::vexa_traits) = \"a\"] #[$(::vexa_traits) = \"b\"]", "_vexa_traits"},
        {"#[$(vexa_traits)]", "#[vexa_traits] attribute value must be a str"},
        {"#[r#vexa_traits(a)] #[vexa_traits = \"a\"]", "#[vexa_traits] attribute value must be a str"},
        {"#[$(vexa_traits) = 1]", "#[vexa_traits] attribute value must be a str"},
    };
    for (const Case& c : cases) {
        Expansion e = expand("Unsigned", std::string(c.attributes) + " struct S;", Fragments::Invisible);
        // The branch follows what the engine did, not what the row wants, yet a wrong outcome
        // still fails: a message pasted into the impl text matches no output, and an import name
        // matches no error message.
        if (e.status == VEXA_EXPANDED) {
            std::string impl = std::string("impl ") + c.import_or_message + "::Unsigned for S {}";
            // The default import's name doubles as the mark of a row that expects the frame; other
            // names are expected bare.
            std::string expected = std::string(c.import_or_message) == "_vexa_traits" ? wrapped(impl) : canonical(impl);
            EXPECT_EQ(e.tokens, expected) << c.attributes;
        } else {
            EXPECT_EQ(e.status, VEXA_ABORTED) << c.attributes;
            EXPECT_EQ(e.message, c.import_or_message) << c.attributes;
        }
    }
}

TEST(VexaTraits, AttributesOnFieldsAndVariantsAreNotTheItems) {
    Expansion field = expand("Zero", "struct W(#[vexa_traits = \"x\"] f64);");
    EXPECT_EQ(field.tokens.rfind("#[allow(non_upper_case_globals", 0), std::string::npos);
    // With the field's `x` taken for the item's attribute, the default crate would not be imported
    // here.
    EXPECT_NE(field.tokens.find("extern crate vexa_traits as _vexa_traits"), std::string::npos);
    // The value 1 makes the derive abort when it stands on the item itself, so a plain success
    // shows that the variant's attribute was not read as the item's.
    Expansion variant = expand("ToPrimitive", "enum E { #[vexa_traits = 1] A }");
    EXPECT_EQ(variant.status, VEXA_EXPANDED) << variant.message;
}

TEST(VexaTraits, AnonConstEnclosesEmptyItemsInTheSameFrame) {
    // Unsigned on a unit struct has the smallest output; the frame around it
    // is what every default-path derive returns.
    Expansion e = expand("Unsigned", "enum Never {}");
    EXPECT_EQ(e.tokens, wrapped("impl _vexa_traits::Unsigned for Never {}"));
}

TEST(NewtypeInner, InnerTypeIsCopiedTokenForTokenWithItsSpans) {
    // The inner type itself begins with `<`, so the generated `<T as Zero>` has two of them in a
    // row, and `pub` must not be copied along with the type.
    Expansion e = expand("Zero", "struct W(pub <Vec<u8> as IntoIterator>::Item);");
    ASSERT_EQ(e.status, VEXA_EXPANDED) << e.message;
    EXPECT_NE(e.tokens.find("W ( < < Vec < u8 > as IntoIterator >:: Item as _vexa_traits :: Zero > :: zero ( ) )"),
              std::string::npos)
        << e.tokens;
    // Column 14 is the `<` right after `struct W(pub `, so the copied tokens keep their places in
    // the source.
    EXPECT_NE(e.spans.find("{copy of <@1:14} {copy of Vec@1:15}"), std::string::npos) << e.spans;
}

}  // namespace
}  // namespace vexa::testing
