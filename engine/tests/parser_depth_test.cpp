// Deep nesting, long sequences and large items: the parser fails cleanly
// past kMaxNesting levels, stays within a small stack up to there, and takes
// long flat sequences without recursing.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "parser/parser.h"
#include "parser_test_support.h"
#include "stack_support.h"

namespace vexa {
namespace {

using testing::kStackBudget;
using testing::ParsedSource;
using testing::repeat;

// Compared whole with the parser's message, so both the wording and the number have to match what
// the parser reports.
const char kTooDeep[] = "nesting deeper than 1024 levels is not supported";

// Holds copies, because the ParsedSource they come from is destroyed when parse returns. `lexed`
// is kept apart from `ok` because the parser does not run at all after a lexer error.
struct Outcome {
    bool lexed = false;
    bool ok = false;
    std::string message;
    std::string span;
};

Outcome parse(const std::string& source) {
    ParsedSource parsed(source);
    return {parsed.lexed(), parsed.ok(), parsed.message(), parsed.error_span()};
}

// Parses on a thread whose stack is the engine's budget, so that recursion
// deeper than the parser allows itself overflows there instead of passing
// on the roomy main stack.
Outcome parse_on_small_stack(const std::string& source) {
    // The callback fills this through a reference, so the function relies on run_on_stack
    // returning after the callback has finished.
    Outcome outcome;
    testing::run_on_stack(kStackBudget, [&] { outcome = parse(source); });
    return outcome;
}

struct NestedForm {
    const char* name;
    std::string source;
};

// Each form nests one construct `depth` times inside itself.
std::vector<NestedForm> nested_forms(int depth) {
    // `before` and `after` are written once, `open` and `close` `depth` times. At depth 2 the
    // arrays form gives `struct S([[u8; 1]; 1]);`. Prefix forms pass an empty `close`, as in
    // `struct S(&&u8);`.
    auto nest = [depth](const std::string& before, const std::string& open,
                        const std::string& core, const std::string& close,
                        const std::string& after) {
        return before + repeat(open, depth) + core + repeat(close, depth) + after;
    };
    // The order must not depend on `depth`: the stack budget test picks a form by index and
    // rebuilds the list at other depths. A new form has to be valid at depth 1 and at depth 100,
    // which the tests below use.
    return {
        {"parenthesized types", nest("struct S(", "(", "u8", ")", ");")},
        {"references", nest("struct S(", "&", "u8", "", ");")},
        {"raw pointers", nest("struct S(", "*const ", "u8", "", ");")},
        {"arrays", nest("struct S(", "[", "u8", "; 1]", ");")},
        {"slices", nest("struct S(", "[", "u8", "]", ");")},
        {"tuples", nest("struct S(", "(u8, ", "", ")", ");")},
        {"generic arguments", nest("struct S(", "Vec<", "u8", ">", ");")},
        {"qualified paths", nest("struct S(", "<", "T", ">::X", ");")},
        {"fn pointer returns", nest("struct S(", "fn() -> ", "u8", "", ");")},
        {"fn pointer parameters", nest("struct S(", "fn(", "", ")", ");")},
        {"trait objects", nest("struct S(", "Box<dyn Tr<", "u8", ">>", ");")},
        {"parenthesized bounds", nest("struct S(", "Box<dyn (Tr<", "u8", ">)>", ");")},
        {"trait objects from a lifetime", nest("struct S(", "Box<'a + Tr<", "u8", ">>", ");")},
        {"trait objects from a fragment", nest("struct S(", "Box<$(Tr) + A<", "u8", ">>", ");")},
        {"associated item bindings", nest("struct S(", "Tr<Item = ", "u8", ">", ");")},
        {"associated item constraints", nest("struct S(", "Tr<Item: A<", "u8", ">>", ");")},
        {"bounds of generic parameters", nest("struct S<T: ", "A<", "B", ">", ">;")},
        {"for binders", nest("struct S<T: ", "for<T: ", "", "> X", ">;")},
        {"array lengths", nest("struct S([u8; ", "[", "1", "]", "]);")},
        {"parenthesized expressions", nest("enum E { A = ", "(", "1", ")", " }")},
        {"array expressions", nest("enum E { A = ", "[", "1", "]", " }")},
        {"calls", nest("enum E { A = ", "f(", "", ")", " }")},
        {"indexes", nest("enum E { A = a", "[", "0", "]", " }")},
        {"negations", nest("enum E { A = ", "- ", "1", "", " }")},
        {"nots", nest("enum E { A = ", "!", "1", "", " }")},
        {"borrows", nest("enum E { A = ", "&", "x", "", " }")},
        {"assignments", nest("enum E { A = ", "a = ", "1", "", " }")},
        {"closures", nest("enum E { A = ", "|x| ", "1", "", " }")},
        {"casts", nest("enum E { A = x as ", "[", "u8", "]", " }")},
        {"qualified path expressions", nest("enum E { A = ", "<", "T", ">::X", " }")},
        {"tuple patterns", nest("enum E { A = |", "(", "x", ")", "| 1 }")},
        {"reference patterns", nest("enum E { A = |", "& ", "x", "", "| 1 }")},
        {"attribute values", nest("#[a = ", "(", "1", ")", "] struct S;")},
        {"attributes on expressions", nest("enum E { A = ", "#[a = ", "1", "] 1", " }")},
        {"field defaults", nest("struct S { a: u8 = ", "(", "1", ")", " }")},
    };
}

TEST(ParserDepth, NestingPastTheLimitFailsCleanlyOnASmallStack) {
    // Nearly ten times the limit, so a construct whose recursion escaped the depth check would run
    // out of the small stack.
    for (const NestedForm& form : nested_forms(10000)) {
        Outcome outcome = parse_on_small_stack(form.source);
        // Stops the test here, since the checks below speak of the parser and mean nothing when
        // the lexer has already failed.
        ASSERT_TRUE(outcome.lexed) << form.name;
        EXPECT_FALSE(outcome.ok) << form.name;
        EXPECT_EQ(outcome.message, kTooDeep) << form.name;
        EXPECT_FALSE(outcome.span.empty()) << form.name;
    }
}

TEST(ParserDepth, TheSameFormsParseWhenShallow) {
    // At 10000 levels the parser gives up before it reaches the core or the closing text, so a
    // mistake there would go unnoticed. Parsing 100 levels to the end shows that the whole form is
    // well formed.
    for (const NestedForm& form : nested_forms(100)) {
        ParsedSource parsed(form.source);
        EXPECT_TRUE(parsed.ok()) << form.name << ": " << parsed.message() << " at `"
                                 << parsed.error_span() << "`";
    }
}

TEST(ParserDepth, NestingErrorPointsAtTheTokenPastTheLimit) {
    ParsedSource parsed("struct S(" + repeat("&", 2000) + "u8);");
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.message(), kTooDeep);
    const ParseMessage& error = *parsed.outcome().error;
    // The error names a single record, not a range. With 2000 ampersands and a limit of 1024, that
    // record is still an ampersand and not the `u8`.
    EXPECT_EQ(error.start, error.end);
    EXPECT_TRUE(parsed.input().is_punct(error.start.token(), '&'));

    // The level past the limit begins at the end of the input: the last record.
    ParsedSource at_end("struct S<T = " + repeat("&", 1024));
    // The 1024 ampersands use up the limit exactly, and the type wanted after the last one would
    // be level 1025.
    ASSERT_EQ(at_end.message(), kTooDeep);
    EXPECT_EQ(at_end.outcome().error->start.token().value(), at_end.input().size() - 1);
}

// The most levels of form `index` that parse: those within kMaxNesting.
int deepest_accepted(size_t index) {
    // Binary search that keeps two facts: `low` parses and `high + 1` does not. It relies on every
    // depth below an accepted one being accepted too. Level 1 is assumed, not tried; if it failed,
    // the result would still be 1 and the caller's check of `ok` would report it.
    int low = 1;              // parses
    int high = kMaxNesting;   // one more does not
    while (low < high) {
        // Rounds up so that `middle` is above `low`. With low 5 and high 6, rounding down would
        // try 5 again and `low = middle` would loop forever. The first try is 1 + 1024 / 2 = 513,
        // and ten tries settle the answer.
        int middle = low + (high - low + 1) / 2;
        if (parse(nested_forms(middle)[index].source).ok)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// Each form at the deepest nesting the parser accepts stays within the
// stack budget; the heaviest one's figures are printed (ARCHITECTURE.md,
// "Stack", lists them per host).
TEST(ParserDepth, TheDeepestAcceptedNestingStaysWithinTheStackBudget) {
    // The forms at depth 1 give the names and the count, and later the baseline that the per-level
    // figure is measured against.
    std::vector<NestedForm> forms = nested_forms(1);
    size_t worst = 0;
    size_t worst_base = 0;
    const char* worst_name = "";
    for (size_t i = 0; i < forms.size(); ++i) {
        int depth = 0;
        // The search tries depths whose stack use is not yet known. An overflow would end the
        // process instead of giving a figure to compare with the budget, so it runs on a roomier
        // stack.
        testing::run_on_stack(testing::kRoomyStack, [&] { depth = deepest_accepted(i); });
        // Built before the measurement, so that the peak covers the parse and not the making of
        // every form's text.
        std::string deepest = nested_forms(depth)[i].source;
        bool ok = false;
        size_t peak = testing::peak_stack_of([&] { ok = parse(deepest).ok; });
        size_t base = testing::peak_stack_of([&] { parse(forms[i].source); });
        EXPECT_TRUE(ok) << forms[i].name << " at " << depth << " levels";
        EXPECT_LE(peak, kStackBudget) << forms[i].name << " at " << depth << " levels";
        // The baseline and name are taken together with the peak, because the per-level figure
        // makes sense just for two measurements of one form.
        if (peak > worst) {
            worst = peak;
            worst_base = base;
            worst_name = forms[i].name;
        }
    }
    // Subtracting the shallow peak removes the fixed cost of a parse: a peak of 600000 bytes over
    // a base of 88000 gives 512000 / 1024 = 500 per level. The divisor is the parser's limit, not
    // the form's depth, since one repetition of a form may use more than one level.
    std::cout << "stack at " << kMaxNesting << " levels: " << worst << " bytes, "
              << (worst - worst_base) / kMaxNesting << " per level (" << worst_name << ")\n";
}

// Sequences that a parser might take by recursion, but this one takes in a
// loop: they parse however long they are.
TEST(ParserDepth, LongFlatSequencesParse) {
    // Far above kMaxNesting, so a sequence that spent a level per element would fail with the
    // nesting message, and uncounted recursion would strain the small stack.
    const int n = 10000;
    // The mixed precedence form goes from the tightest operator to the loosest and then starts
    // over, so the parser has to return to tight binding in each repetition. The `$(` forms are
    // nested in the text, yet belong here because they must parse beyond the nesting limit.
    std::vector<NestedForm> forms = {
        {"else-if chain",
         "enum E { A = if a { 1 }" + repeat(" else if a { 1 }", n) + " else { 2 } }"},
        {"binary operators", "enum E { A = 1" + repeat(" + 1", n) + " }"},
        {"mixed precedence", "enum E { A = 1" + repeat(" * 2 + 3 << 4 | 5", n) + " }"},
        {"method chain", "enum E { A = x" + repeat(".f()", n) + " }"},
        {"field chain", "enum E { A = x" + repeat(".0", n) + " }"},
        {"casts", "enum E { A = x" + repeat(" as u8", n) + " }"},
        {"bounds", "struct S<T: A" + repeat(" + A", n) + ">(T);"},
        {"generic parameters", "struct S<T0" + repeat(", T", n) + ">;"},
        {"where predicates", "struct S where T: A" + repeat(", T: A", n) + ";"},
        {"path segments", "struct S(a" + repeat("::a", n) + ");"},
        {"fields", "struct S(u8" + repeat(", u8", n) + ");"},
        {"nested fragments as a type",
         "struct S(" + repeat("$(", n) + "u8" + repeat(")", n) + ");"},
        {"nested fragments as attribute content",
         "#[" + repeat("$(", n) + "a = 1" + repeat(")", n) + "] struct S;"},
        {"nested fragments as a visibility",
         repeat("$(", n) + "pub" + repeat(")", n) + " struct S;"},
        {"nested fragments around the item", repeat("$(", n) + "struct S;" + repeat(")", n)},
    };
    for (const NestedForm& form : forms) {
        Outcome outcome = parse_on_small_stack(form.source);
        EXPECT_TRUE(outcome.ok) << form.name << ": " << outcome.message << " at `" << outcome.span
                                << "`";
    }
}

TEST(ParserDepth, TenThousandAttributes) {
    // The doc comment counts as an attribute whose path is `doc`, so 9999 written attributes and
    // one comment make 10000, kept in source order.
    ParsedSource parsed(repeat("#[a]\n", 9999) + "/// doc\nstruct S;");
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    ASSERT_EQ(parsed.item().attributes.size(), 10000u);
    EXPECT_EQ(parsed.text(parsed.item().attributes[9998].path), "a");
    EXPECT_EQ(parsed.text(parsed.item().attributes[9999].path), "doc");
}

TEST(ParserDepth, TenThousandVariants) {
    std::string source = "enum E {";
    // Even variants get a discriminant and odd ones a single unnamed field, so V9999 is a tuple
    // variant.
    for (int i = 0; i < 10000; ++i)
        source += " V" + std::to_string(i) + (i % 2 ? "(u8)," : " = 1,");
    ParsedSource parsed(source + " }");
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    const Array<Variant>& variants = parsed.item().variants;
    ASSERT_EQ(variants.size(), 10000u);
    EXPECT_EQ(parsed.text(variants[0].name), "V0");
    EXPECT_EQ(parsed.text(variants[9999].name), "V9999");
    EXPECT_EQ(variants[9999].fields.kind, FieldsKind::Unnamed);
    // The fields of all variants share one array: 5000 odd variants with one field each.
    EXPECT_EQ(parsed.item().fields_storage.size(), 5000u);
}

}  // namespace
}  // namespace vexa
