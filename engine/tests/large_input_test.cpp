// Deep and large items through the lexer and the C ABI, with every derive:
// each answers with an expansion, its own abort or a compile error that
// points into the item, on a stack far smaller than the compiler's, and the
// two entry points (ops and text form) agree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "derives/registry.h"
#include "expand_support.h"
#include "parser_test_support.h"
#include "stack_support.h"
#include "text/lexer.h"
#include "vexa/engine.h"

namespace vexa {
namespace {

using testing::canonical;
using testing::repeat;

// Far beyond the 1024 levels named below, so a parser that recursed once per level without a limit
// would need 50000 frames on the small stack.
constexpr int kDeep = 50000;
const char kTooDeep[] = "nesting deeper than 1024 levels is not supported";
const char kNewtypesOnly[] = "This trait can only be derived for newtypes";

// On a thread whose stack is the engine's budget.
void run_on_small_stack(const std::function<void()>& job) {
    // A failed ASSERT returns from this helper only; the caller goes on, with whatever the job had
    // stored.
    ASSERT_TRUE(testing::run_on_stack(testing::kStackBudget, job));
}

struct Answer {
    int status = -1;
    std::string message;
    std::string tokens;  // testing::render of the ops
    std::string spans;   // testing::render_spans of the ops, for compile errors
};

// The copied records still point at text reached through `result`, so use them before it is
// released.
std::vector<vexa_op> ops_of(const vexa_result& result) {
    return std::vector<vexa_op>(result.ops, result.ops + result.op_count);
}

// A compile error has the status of a normal expansion and is recognized by its first ops: `:` `:`
// `core` `:` `:` `compile_error` puts the two names at 2 and 5. The bounds check lets shorter
// outputs answer false.
bool is_compile_error(const vexa_result& result) {
    auto is_ident = [&](size_t i, const char* text) {
        return i < result.op_count && result.ops[i].kind == VEXA_OP_IDENT &&
               std::string(result.ops[i].text, result.ops[i].text_len) == text;
    };
    return is_ident(2, "core") && is_ident(5, "compile_error");
}

// Groups balanced, copies and spans inside the input.
bool holds_together(const vexa_result& result, size_t record_count) {
    long depth = 0;
    for (const vexa_op& op : ops_of(result)) {
        if (op.span != VEXA_CALL_SITE && op.span >= record_count) return false;
        if (op.kind == VEXA_OP_COPY && op.copy >= record_count) return false;
        if (op.kind == VEXA_OP_OPEN) ++depth;
        if (op.kind == VEXA_OP_CLOSE && --depth < 0) return false;
    }
    return depth == 0;
}

// Which outputs are rendered and compared with the text form: those that a
// test reads. The others, whose copies of a large type or import path would
// make rendering the bulk of the test's time, are checked for their shape.
struct Rendered {
    // Both are on by default; a test turns one off when it does not read that output and rendering
    // it would be slow.
    bool zero = true;
    bool enum_conversions = true;
    bool of(size_t derive) const {
        return (zero && derive == derive_position("Zero")) ||
               (enum_conversions && (derive == derive_position("FromPrimitive") || derive == derive_position("ToPrimitive")));
    }
};

// Runs both entry points on the same records and folds a disagreement into the answer as a marker
// text, which the callers' comparisons then reject. Both results are released on every path, after
// their contents have been turned into strings.
Answer run_derive(size_t derive, const LexedSource& lexed, Rendered rendered) {
    vexa_result ops, text;
    vexa_expand(derive, lexed.tokens.data(), lexed.tokens.size(), lexed.arena.data(), lexed.arena.size(), &ops);
    vexa_expand_text(derive, lexed.tokens.data(), lexed.tokens.size(), lexed.arena.data(), lexed.arena.size(),
                     nullptr, &text);
    Answer answer;
    answer.status = ops.status;
    // Compile errors are rendered for every derive, whatever `rendered` says, because their tokens
    // and spans are what the nesting test reads.
    if (ops.status == VEXA_EXPANDED && (rendered.of(derive) || is_compile_error(ops))) {
        answer.tokens = testing::render(ops_of(ops), lexed);
        if (is_compile_error(ops)) answer.spans = testing::render_spans(ops_of(ops), lexed);
        // A failed text form gives an empty string, which differs from any non-empty rendering and
        // so counts as a disagreement.
        const std::string text_form = text.status == VEXA_EXPANDED ? testing::render(ops_of(text), lexed) : "";
        if (text_form != answer.tokens) answer.tokens = "vexa_expand_text answered otherwise";
    } else if (ops.status == VEXA_EXPANDED) {
        // This placeholder passes the checks of `expect_answers_for`: it does not begin with `::
        // core` and is not the disagreement marker.
        answer.tokens = "(not rendered)";
        // Each form is checked against the input on its own; the two are not compared with each
        // other here.
        const bool same_shape = text.status == VEXA_EXPANDED && holds_together(ops, lexed.tokens.size()) &&
                                holds_together(text, lexed.tokens.size());
        if (!same_shape) answer.tokens = "vexa_expand_text answered otherwise";
    } else {
        answer.message.assign(ops.message, ops.message_len);
        // Two failures agree only when both the status and the whole message match.
        if (text.status != ops.status || answer.message != std::string(text.message, text.message_len))
            answer.message = "vexa_expand_text answered otherwise";
    }
    vexa_release(&ops);
    vexa_release(&text);
    return answer;
}

// Lexes the source once and runs every derive on it, on a small stack.
std::vector<Answer> run_every_derive(const std::string& source, bool fragments = false,
                                     Rendered rendered = {}) {
    // The job fills this through a reference, one entry per derive in registry order, which is why
    // tests can index it with `derive_position`. Lexing and rendering run inside the job too, so
    // they must also manage with the small stack.
    std::vector<Answer> answers;
    run_on_small_stack([&] {
        LexedSource lexed;
        LexError error;
        if (!lex(source, lexed, error)) {
            // The list stays empty in this case, and the size check in `expect_answers_for` stops
            // before indexing it.
            ADD_FAILURE() << "does not lex: " << error.message;
            return;
        }
        // Done once before the loop, so all derives see the same changed records.
        if (fragments) make_fragments_invisible(lexed);
        for (size_t derive = 0; derive < vexa_derive_count(); ++derive)
            answers.push_back(run_derive(derive, lexed, rendered));
    });
    return answers;
}

// Each derive expands on the shapes its row accepts and aborts on the rest.
void expect_answers_for(ShapeKind shape, const std::vector<Answer>& answers, const std::string& name) {
    // Has to be an ASSERT: the loop pairs each answer with the registry row of the same index, and
    // a short list would leave derives unchecked.
    ASSERT_EQ(answers.size(), vexa_derive_count()) << name;
    for (size_t derive = 0; derive < answers.size(); ++derive) {
        const Answer& answer = answers[derive];
        const bool expands = accepts_shape(kRegistry[derive].accepts, shape);
        const std::string context = name + ", " + vexa_derive_name(derive) + ": " + answer.message;
        if (expands) {
            EXPECT_EQ(answer.status, VEXA_EXPANDED) << context;
            // The status alone cannot tell a real expansion from a compile error, so the output
            // must not start with the `:: core` of `::core::compile_error!`.
            EXPECT_NE(answer.tokens.rfind(":: core", 0), 0u) << context;
            EXPECT_NE(answer.tokens, "vexa_expand_text answered otherwise") << context;
        } else {
            EXPECT_EQ(answer.status, VEXA_ABORTED) << context;
            // The fixed message is expected only from rows that accept newtypes and nothing else;
            // other refusals have their own wording, which single tests check.
            if (kRegistry[derive].accepts == kNewtypes) {
                EXPECT_EQ(answer.message, kNewtypesOnly) << context;
            }
        }
    }
}

// The column of the first token of a compile error, from `:@1:COLUMN`.
size_t error_column(const Answer& answer) {
    if (answer.spans.rfind(":@1:", 0) != 0) return 0;
    return std::stoul(answer.spans.substr(4));
}

struct Case {
    const char* name;
    std::string source;
};

// Repeats `open` and `close` equally often around `core`: with `struct S(`, `(`, `u8`, `)`, `);`
// and a depth of 2 the result is `struct S(((u8)));`.
std::string nest(const std::string& before, const std::string& open, const std::string& core,
                 const std::string& close, const std::string& after, int depth = kDeep) {
    return before + repeat(open, depth) + core + repeat(close, depth) + after;
}

TEST(LargeInput, NestingPastTheLimitIsACompileErrorPointingIntoTheNesting) {
    struct Deep {
        const char* name;
        std::string before, open, core, close, after;
    };
    const std::vector<Deep> cases = {
        {"parenthesized type", "struct S(", "(", "u8", ")", ");"},
        {"slice type", "struct S(", "[", "u8", "]", ");"},
        {"generic arguments", "struct S(", "Vec<", "u8", ">", ");"},
        {"generic arguments of a named field", "struct S { a: ", "A<", "u8", ">", " }"},
        {"bound of a generic parameter", "struct S<T: ", "A<", "B", ">", ">(T);"},
        {"where clause", "struct S(u8) where T: ", "A<", "B", ">", ";"},
        {"discriminant", "enum E { A = ", "(", "1", ")", " }"},
        {"helper attribute value", "#[vexa_traits = ", "(", "\"x\"", ")", "] struct S(u8);"},
    };
    // Every derive must give this same output, including those that would refuse the shape, so the
    // nesting error comes before any refusal.
    const std::string expected = canonical(std::string("::core::compile_error! { \"") + kTooDeep + "\" }");
    for (const Deep& c : cases) {
        const std::string source = nest(c.before, c.open, c.core, c.close, c.after);
        // The accepted columns are those of the opening tokens. `struct S(` has 9 characters, so
        // the range starts at 10 and ends before 10 + 1 * 50000 = 50010; for `A<` after the 14
        // characters of `struct S { a: ` it is 15 up to 100015.
        const size_t nesting_from = c.before.size() + 1;  // columns are 1-based
        const size_t nesting_to = nesting_from + c.open.size() * kDeep;
        for (const Answer& answer : run_every_derive(source)) {
            EXPECT_EQ(answer.status, VEXA_EXPANDED) << c.name << ": " << answer.message;
            EXPECT_EQ(answer.tokens, expected) << c.name;
            const size_t column = error_column(answer);
            // Only the start of the spans is printed, enough to show the reported location.
            EXPECT_GE(column, nesting_from) << c.name << ": " << answer.spans.substr(0, 40);
            EXPECT_LT(column, nesting_to) << c.name;
        }
    }
}

// Token groups that the parser takes whole, without looking inside: their
// depth costs nothing, and copies of them keep every level.
TEST(LargeInput, DeepGroupsThatTheParserTakesWholeExpand) {
    // The shape listed with each source is the one the derives must see in spite of the deep
    // group. The macro type in a named field counts as `Other`, the same macro in a one-field
    // tuple struct below as a newtype.
    const std::vector<std::pair<ShapeKind, Case>> cases = {
        {ShapeKind::Newtype, {"attribute arguments", nest("#[a", "(", "", ")", "] struct S(u8);")}},
        {ShapeKind::Newtype, {"attribute brackets", nest("#[a", "[", "", "]", "] struct S(u8);")}},
        {ShapeKind::Newtype, {"field attribute", nest("struct S(#[a", "{", "", "}", "] u8);")}},
        {ShapeKind::UnitaryEnum, {"variant attribute", nest("enum E { #[a", "(", "", ")", "] A, B }")}},
        {ShapeKind::UnitaryEnum, {"discriminant macro", nest("enum E { A = m!", "[", "", "]", ", B }")}},
        {ShapeKind::UnitaryEnum, {"block discriminant", nest("enum E { A = ", "{", "1", "}", ", B }")}},
        {ShapeKind::Other, {"named field macro type", nest("struct S { a: m!", "(", "", ")", ", b: u8 }")}},
    };
    for (const auto& [shape, c] : cases) expect_answers_for(shape, run_every_derive(c.source), c.name);

    const std::vector<Answer> answers = run_every_derive(nest("struct S(m!", "(", "", ")", ");"));
    expect_answers_for(ShapeKind::Newtype, answers, "type macro");
    const std::string zero = answers.at(derive_position("Zero")).tokens;
    // With a depth of 2 this would look for `m ! ( ( ) )`. The last `)` is added without its
    // space, so the match does not depend on what follows the type.
    EXPECT_NE(zero.find("m ! " + repeat("( ", kDeep) + repeat(") ", kDeep - 1) + ")"), std::string::npos);
}

TEST(LargeInput, NestingWithinTheLimitExpands) {
    // 1000 levels stay just under the limit of 1024 and still have to fit the small stack. The
    // tuple case has an element before each nested tuple: two levels read `(u8, (u8, ))`.
    const std::vector<Case> cases = {
        {"parenthesized type", nest("struct S(", "(", "u8", ")", ");", 1000)},
        {"tuple types", nest("struct S(", "(u8, ", "", ")", ");", 1000)},
        {"generic arguments", nest("struct S(", "Vec<", "u8", ">", ");", 1000)},
    };
    for (const Case& c : cases) expect_answers_for(ShapeKind::Newtype, run_every_derive(c.source), c.name);
}

// Fragments of macro_rules nest as invisible groups; the parser steps
// through them without recursing, and a copy keeps them all.
TEST(LargeInput, DeepInvisibleGroupsExpand) {
    // `true` below turns each `$(` into an invisible group. The 50000 levels are past the limit
    // for visible nesting, yet a normal expansion is expected.
    const std::string source = nest("struct S(", "$(", "u8", ")", ");");
    const std::vector<Answer> answers = run_every_derive(source, true);
    expect_answers_for(ShapeKind::Newtype, answers, "invisible groups around a field type");
    // Looks at the innermost 100 openings right before the type, which is enough to tell a copy
    // that kept its groups from one that dropped them.
    EXPECT_NE(answers.at(derive_position("Zero")).tokens.find(repeat("⟦ ", 100) + "u8"), std::string::npos);
}

TEST(LargeInput, TenThousandAttributes) {
    // Each repetition holds one attribute and one doc comment, so 5000 of them make the ten
    // thousand. The block is placed before the item and before its field or variants, so every
    // attribute position is covered.
    const std::string many = repeat("#[a(b = \"c\")]\n/// doc\n", 5000);
    expect_answers_for(ShapeKind::Newtype, run_every_derive(many + "struct S(" + many + "u8);"), "newtype");
    expect_answers_for(ShapeKind::UnitaryEnum, run_every_derive(many + "enum E {" + many + "A, " + many + "B }"),
                       "enum");

    // The helper attribute decides from behind ten thousand others.
    const std::vector<Answer> answers = run_every_derive(many + "#[vexa_traits = \"x\"]\nstruct S(u8);");
    expect_answers_for(ShapeKind::Newtype, answers, "helper attribute last");
    const std::string& zero = answers.at(derive_position("Zero")).tokens;
    // `rfind` with position 0 is a prefix test; it does not search the rest of a large string.
    EXPECT_EQ(zero.rfind("impl x :: Zero for S", 0), 0u) << zero.substr(0, 60);
}

TEST(LargeInput, TenThousandVariants) {
    std::string unitary = "enum E {";
    // Odd variants get an explicit discriminant and even ones do not: ` V0, V1 = 1 << 3, V2,`. The
    // trailing comma lets the second case below append another variant.
    for (int i = 0; i < 10000; ++i) unitary += " V" + std::to_string(i) + (i % 2 ? " = 1 << 3," : ",");
    const std::vector<Answer> answers = run_every_derive(unitary + " }");
    expect_answers_for(ShapeKind::UnitaryEnum, answers, "unitary enum");
    // Finding the last variant shows that the output reaches the end of the list.
    EXPECT_NE(answers.at(derive_position("FromPrimitive")).tokens.find("E :: V9999 as i64"), std::string::npos);
    EXPECT_NE(answers.at(derive_position("ToPrimitive")).tokens.find("E :: V9999 =>"), std::string::npos);

    // Only the very last variant has a field, so the enum cannot be classed as unitary before all
    // of them have been seen, and the message must name that one.
    const std::vector<Answer> last_has_fields = run_every_derive(unitary + " V10000(u8) }");
    expect_answers_for(ShapeKind::Other, last_has_fields, "last variant with a field");
    EXPECT_EQ(last_has_fields.at(derive_position("FromPrimitive")).message,
              "`FromPrimitive` can be applied only to unitary enums and newtypes, E::V10000 is either struct or tuple");
}

TEST(LargeInput, TenThousandFields) {
    // 9999 repetitions plus the final `u8` give ten thousand fields, without a trailing comma; the
    // named list below ends with one.
    const std::string unnamed = repeat("pub u8, ", 9999) + "u8";
    std::string named;
    for (int i = 0; i < 10000; ++i) named += " f" + std::to_string(i) + ": Vec<u8>,";
    const std::vector<Case> cases = {
        {"tuple struct", "struct S(" + unnamed + ");"},
        {"struct", "struct S {" + named + " }"},
        {"union", "union U {" + named + " }"},
        {"enum variants", "enum E { A(" + unnamed + "), B {" + named + " } }"},
    };
    for (const Case& c : cases) {
        const std::vector<Answer> answers = run_every_derive(c.source);
        expect_answers_for(ShapeKind::Other, answers, c.name);
        // Picks the two sources that start with `struct`; this wording is not checked for the
        // union and the enum.
        if (c.source[0] == 's') {
            EXPECT_EQ(answers.at(derive_position("FromPrimitive")).message,
                      "`FromPrimitive` can be applied only to enums and newtypes, S is neither");
        }
    }
}

constexpr size_t kMegabyte = 1 << 20;

TEST(LargeInput, AMegabyteNewtype) {
    std::string tuple = "(";
    while (tuple.size() < kMegabyte) tuple += "[Option<&'static str>; 4], ";
    tuple += ")";
    // The whole tuple is a single field, so this is a newtype. Only `Zero` is rendered, because
    // its tokens are read below; the other expansions get the shape check.
    const std::vector<Answer> newtype = run_every_derive("struct S(" + tuple + ");", false, Rendered{true, false});
    expect_answers_for(ShapeKind::Newtype, newtype, "newtype of a megabyte type");
    // The output repeats the field type, so it must be larger than the type itself.
    EXPECT_GT(newtype.at(derive_position("Zero")).tokens.size(), kMegabyte);
}

TEST(LargeInput, AMegabyteUnitaryEnum) {
    std::string unitary = "#[repr(u64)]\nenum E {\n";
    // The size ends the loop, while `i` only keeps the names and discriminants apart, as in `V2 =
    // (1 << 40) + 2 * 3`.
    for (int i = 0; unitary.size() < kMegabyte; ++i)
        unitary += "    /// variant\n    V" + std::to_string(i) + " = (1 << 40) + " + std::to_string(i) + " * 3,\n";
    expect_answers_for(ShapeKind::UnitaryEnum, run_every_derive(unitary + "}"), "unitary enum");
}

TEST(LargeInput, AMegabyteEnumWithFields) {
    // Lifetimes, bounds and a where clause on the enum, with struct and tuple variants by turns,
    // make the parser handle `>` and `,` in many nested places.
    std::string mixed = "pub enum E<'a, T: Clone + 'a> where T: Default {\n";
    for (int i = 0; mixed.size() < kMegabyte; ++i)
        mixed += "    V" + std::to_string(i) + " { a: &'a [T; 3], b: fn(u8) -> Option<T> }, W" + std::to_string(i) +
                 "(pub(crate) Box<dyn Fn(&T) -> u8 + 'a>),\n";
    expect_answers_for(ShapeKind::Other, run_every_derive(mixed + "}"), "enum with fields");
}

TEST(LargeInput, AHundredKilobyteIdentifier) {
    // One character plus 33333 times three gives exactly 100000 bytes, the same as the 50000
    // two-byte letters below.
    const std::string ascii = "a" + repeat("_b9", 100000 / 3);
    const std::string xid = repeat("é", 50000);  // two bytes each
    for (const std::string& id : {ascii, xid}) {
        const std::vector<Answer> newtype = run_every_derive("struct " + id + "(u8);");
        expect_answers_for(ShapeKind::Newtype, newtype, "item name");
        // The name must come back whole, so a shortened or split identifier fails here.
        EXPECT_NE(newtype.at(derive_position("Zero")).tokens.find("Zero for " + id + " {"), std::string::npos);
        expect_answers_for(ShapeKind::Newtype, run_every_derive("struct r#" + id + "(u8);"), "raw item name");
        expect_answers_for(ShapeKind::UnitaryEnum, run_every_derive("enum E { " + id + ", B }"), "variant name");
        expect_answers_for(ShapeKind::Newtype, run_every_derive("struct S(" + id + "::" + id + ");"), "type path");

        const std::vector<Answer> helper = run_every_derive("#[vexa_traits = \"" + id + "\"] struct S(u8);");
        expect_answers_for(ShapeKind::Newtype, helper, "helper attribute");
        EXPECT_EQ(helper.at(derive_position("Zero")).tokens.rfind("impl " + id + " :: Zero for S", 0), 0u);
    }
}

TEST(LargeInput, AMegabyteStringLiteralInAnAttribute) {
    // 65536 repetitions of 16 characters, exactly one megabyte. The text has no quotes or
    // backslashes, so it fits each kind of literal below unchanged.
    const std::string text = repeat("0123456789abcdef", kMegabyte / 16);
    const std::vector<Case> expanding = {
        {"string", "#[doc = \"" + text + "\"] struct S(u8);"},
        {"raw string", "#[doc = r##\"" + text + "\"##] struct S(u8);"},
        {"escapes", "#[doc = \"" + repeat("\\n\\u{1F600}\\\"", kMegabyte / 16) + "\"] struct S(u8);"},
        {"doc comment", "/// " + text + "\nstruct S(u8);"},
        {"byte string in a list", "#[a(b\"" + text + "\")] struct S(u8);"},
    };
    for (const Case& c : expanding) expect_answers_for(ShapeKind::Newtype, run_every_derive(c.source), c.name);
}

TEST(LargeInput, AMegabyteImportPath) {
    // This text starts with a digit, which cannot begin an identifier, hence the `x` put before it
    // below.
    const std::string text = repeat("0123456789abcdef", kMegabyte / 16);
    // A megabyte identifier as the import path is still an identifier.
    const std::vector<Answer> import = run_every_derive("#[vexa_traits = \"x" + text + "\"] struct S(u8);");
    expect_answers_for(ShapeKind::Newtype, import, "helper attribute");
    EXPECT_EQ(import.at(derive_position("Zero")).tokens.rfind("impl x" + text + " :: Zero for S", 0), 0u);

    // One that is not comes back whole in the refusal, in its debug form.
    const std::string not_an_identifier = repeat("a b\n", kMegabyte / 4);
    const std::vector<Answer> refused =
        run_every_derive("#[vexa_traits = \"" + not_an_identifier + "\"] struct S(u8);");
    const std::string message = "`\"" + repeat("a b\\n", kMegabyte / 4) + "\"` is not a valid identifier";
    for (size_t derive = 0; derive < refused.size(); ++derive) {
        // Derives that do not read the helper attribute never look at the path, so no refusal is
        // expected of them.
        if (kRegistry[derive].helper_read == kNoHelper) continue;
        EXPECT_EQ(refused[derive].status, VEXA_ABORTED) << vexa_derive_name(derive);
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both megabyte strings on a
        // failure.
        EXPECT_TRUE(refused[derive].message == message) << vexa_derive_name(derive) << ": "
                                                        << refused[derive].message.substr(0, 80);
    }
}

}  // namespace
}  // namespace vexa
