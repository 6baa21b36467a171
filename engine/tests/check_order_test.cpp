// What each derive refuses, and in which order, as its row of the table
// says: the shapes it accepts and when it reads the helper attribute. Every
// row is tested from its columns, so a new row needs no case here; a row
// with other columns refuses otherwise, with no other edit.
#include <gtest/gtest.h>

#include <string>

#include "derives/registry.h"
#include "derives/run_derive.h"
#include "expand_support.h"
#include "text/std_strings.h"

namespace vexa::testing {
namespace {

const char kNewtypesOnly[] = "This trait can only be derived for newtypes";
const char kNamed[] =
    "vexa-derive doesn't know how to handle newtypes with named fields yet. Please use a "
    "tuple-style newtype, or submit a PR!";
const char kNotAStr[] = "#[vexa_traits] attribute value must be a str";

struct ShapeCase {
    const char* item;
    ShapeKind shape;
    const char* refused_by_newtype_derives;  // the message of a row accepting only newtypes
    const char* refused_by_conversions;      // the message of a row accepting newtypes and unitary enums
};

const ShapeCase kShapeCases[] = {
    {"struct W(i32);", ShapeKind::Newtype, nullptr, nullptr},
    {"struct W(pub i32);", ShapeKind::Newtype, nullptr, nullptr},
    {"struct W(#[attr] pub(crate) i32,);", ShapeKind::Newtype, nullptr, nullptr},
    {"struct W<T>(T) where T: Copy;", ShapeKind::Newtype, nullptr, nullptr},
    {"enum E { A, B = 5 }", ShapeKind::UnitaryEnum, kNewtypesOnly, nullptr},
    {"enum E {}", ShapeKind::UnitaryEnum, kNewtypesOnly, nullptr},
    {"struct W { x: i32 }", ShapeKind::Other, kNamed, kNamed},
    {"union U { x: i32 }", ShapeKind::Other, kNewtypesOnly, "` can be applied only to enums and newtypes, U is neither"},
    {"struct W { x: i32, y: i32 }", ShapeKind::Other, kNewtypesOnly,
     "` can be applied only to enums and newtypes, W is neither"},
    {"struct W(i32, i32);", ShapeKind::Other, kNewtypesOnly, "` can be applied only to enums and newtypes, W is neither"},
    {"struct W;", ShapeKind::Other, kNewtypesOnly, "` can be applied only to enums and newtypes, W is neither"},
    {"struct W();", ShapeKind::Other, kNewtypesOnly, "` can be applied only to enums and newtypes, W is neither"},
    {"struct W {}", ShapeKind::Other, kNewtypesOnly, "` can be applied only to enums and newtypes, W is neither"},
    {"enum E { A, B(i32), C {} }", ShapeKind::Other, kNewtypesOnly,
     "` can be applied only to unitary enums and newtypes, E::B is either struct or tuple"},
    {"enum E { A() }", ShapeKind::Other, kNewtypesOnly,
     "` can be applied only to unitary enums and newtypes, E::A is either struct or tuple"},
};

// The refusal that a row with these columns gives for the case, or "" when
// it takes the item. The sets of shapes are those that have messages.
std::string expected_refusal(const DeriveEntry& row, const ShapeCase& c) {
    if (accepts_shape(row.accepts, c.shape)) return "";
    if (row.accepts == kNewtypes) return c.refused_by_newtype_derives;
    EXPECT_EQ(row.accepts, kNewtypes | kUnitaryEnums) << row.derive_name << ": a set of shapes without messages";
    const std::string message = c.refused_by_conversions;
    return message == kNamed ? message : "`" + std::string(row.derive_name) + message;
}

// The same, with a malformed helper attribute on the item.
std::string expected_with_malformed_helper(const DeriveEntry& row, const ShapeCase& c) {
    const std::string shape_refusal = expected_refusal(row, c);
    switch (row.helper_read) {
    case kNoHelper: return shape_refusal;
    case kHelperFirst: return kNotAStr;
    case kShapeFirst: return shape_refusal.empty() ? kNotAStr : shape_refusal;
    }
    return "";
}

struct Answer {
    int status;
    std::string message;
};

// Runs `row` as run_derive runs a row of the table.
Answer run_row(const DeriveEntry& row, const std::string& source) {
    LexedSource lexed;
    LexError error;
    EXPECT_TRUE(lex(source, lexed, error)) << source;
    Input input(lexed.tokens.data(), lexed.tokens.size(), lexed.arena.data(), lexed.arena.size());
    Outcome outcome;
    run_derive(row, input, nullptr, outcome);
    return {outcome.status, std_string(outcome.message)};
}

void expect_row_answers(const DeriveEntry& row) {
    for (const ShapeCase& c : kShapeCases) {
        const std::string plain = expected_refusal(row, c);
        Answer answer = run_row(row, c.item);
        EXPECT_EQ(answer.status, plain.empty() ? VEXA_EXPANDED : VEXA_ABORTED) << row.derive_name << " " << c.item;
        EXPECT_EQ(answer.message, plain) << row.derive_name << " " << c.item;

        const std::string malformed = expected_with_malformed_helper(row, c);
        answer = run_row(row, std::string("#[vexa_traits] ") + c.item);
        EXPECT_EQ(answer.status, malformed.empty() ? VEXA_EXPANDED : VEXA_ABORTED) << row.derive_name << " " << c.item;
        EXPECT_EQ(answer.message, malformed) << row.derive_name << " #[vexa_traits] " << c.item;
    }
}

TEST(CheckOrder, EveryRowRefusesAsItsColumnsSay) {
    for (const DeriveEntry& row : kRegistry) expect_row_answers(row);
}

TEST(CheckOrder, TheAbiAnswersAsTheRows) {
    for (const DeriveEntry& row : kRegistry) {
        for (const ShapeCase& c : kShapeCases) {
            Expansion e = expand(row.derive_name, std::string("#[vexa_traits] ") + c.item);
            EXPECT_EQ(e.message, expected_with_malformed_helper(row, c)) << row.derive_name << " " << c.item;
        }
    }
}

TEST(CheckOrder, ARowThatReadsNoHelperNeverLooksAtAttributes) {
    for (const DeriveEntry& row : kRegistry) {
        if (row.helper_read != kNoHelper) continue;
        Expansion e = expand(row.derive_name, "#[vexa_traits] #[vexa_traits = \"a::b\"] struct W(u8);");
        ASSERT_EQ(e.status, VEXA_EXPANDED) << row.derive_name << ": " << e.message;
        EXPECT_EQ(e.tokens.find("vexa_traits"), std::string::npos) << row.derive_name;
    }
}

// An expansion function that only says it ran: what a row's checks let through.
void expand_probe(const DeriveInput&, OpBuffer&) {}

DeriveEntry row_of(const char* derive_name) { return kRegistry[derive_position(derive_name)]; }

TEST(CheckOrder, AnotherAcceptsColumnChangesWhatIsRefused) {
    DeriveEntry zero = row_of("Zero");
    zero.expand = expand_probe;
    EXPECT_EQ(run_row(zero, "enum E { A }").message, kNewtypesOnly);

    zero.accepts = kNewtypes | kUnitaryEnums;
    EXPECT_EQ(run_row(zero, "enum E { A }").status, VEXA_EXPANDED);
    EXPECT_EQ(run_row(zero, "struct S;").message, "`Zero` can be applied only to enums and newtypes, S is neither");
    EXPECT_EQ(run_row(zero, "enum E { A(u8) }").message,
              "`Zero` can be applied only to unitary enums and newtypes, E::A is either struct or tuple");
    expect_row_answers(zero);

    zero.accepts = kAnyItem;
    EXPECT_EQ(run_row(zero, "struct W { x: i32 }").status, VEXA_EXPANDED);
    expect_row_answers(zero);

    DeriveEntry from_primitive = row_of("FromPrimitive");
    from_primitive.expand = expand_probe;
    from_primitive.accepts = kNewtypes;
    EXPECT_EQ(run_row(from_primitive, "enum E { A }").message, kNewtypesOnly);
    expect_row_answers(from_primitive);
}

TEST(CheckOrder, AnotherHelperColumnChangesTheOrder) {
    DeriveEntry zero = row_of("Zero");
    zero.expand = expand_probe;
    EXPECT_EQ(run_row(zero, "#[vexa_traits] struct S;").message, kNewtypesOnly);
    zero.helper_read = kHelperFirst;
    EXPECT_EQ(run_row(zero, "#[vexa_traits] struct S;").message, kNotAStr);
    expect_row_answers(zero);
    zero.helper_read = kNoHelper;
    EXPECT_EQ(run_row(zero, "#[vexa_traits] struct S(u8);").status, VEXA_EXPANDED);
    expect_row_answers(zero);
}

// A row whose checks let through a shape its expansion function cannot
// write is a fault of the table, reported as the engine's, not the user's.
TEST(CheckOrder, AnExpansionGivenAShapeItDoesNotTakeFailsInternally) {
    DeriveEntry zero = row_of("Zero");
    zero.accepts = kAnyItem;
    Answer answer{};
    EXPECT_THROW(answer = run_row(zero, "struct S;"), InternalError);
}

}  // namespace
}  // namespace vexa::testing
