// The engine's own string, array and optional types: what their users count
// on beyond what every expansion test exercises (views that survive moves
// and growth, arguments that alias the container, triviality).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "model/token_index.h"
#include "model/tokens.h"
#include "support/array.h"
#include "support/maybe.h"
#include "support/str.h"
#include "support/text.h"
#include "text/std_strings.h"

namespace vexa {
namespace {

static_assert(Str("ab") == "ab" && Str("ab") != "abc" && Str() == "", "Str compares in constant expressions");
static_assert(std::is_trivially_copyable_v<Maybe<TokenIndex>>, "a Field stays trivially copyable");
// Text owns its characters, so a bytewise copy of a Maybe<Text> would leave two owners of one
// buffer.
static_assert(!std::is_trivially_copyable_v<Maybe<Text>>);

TEST(Str, SubstrAndComparisonCountEveryByte) {
    const Str text("abc");
    EXPECT_EQ(text.substr(1), "bc");
    EXPECT_EQ(text.substr(1, 1), "b");
    EXPECT_EQ(text.substr(3), "");
    // A count that runs past the end is clipped: two bytes remain after offset 1, so asking for 7
    // gives those two.
    EXPECT_EQ(text.substr(1, 7), "bc");
    // The explicit length brings the zero byte into the view. The strings differ just after it, so
    // a comparison that stopped at the zero would call them equal.
    EXPECT_NE(Str("a\0b", 3), Str("a\0c", 3));
    EXPECT_EQ(Str(std::string("x\0y", 3)), Str("x\0y", 3));
}

TEST(Text, AppendsItselfAndStaysTerminated) {
    Text text("ab");
    // Each pass doubles the length, from 2 to 4 and on to 128 after six passes, which is the 64
    // copies of "ab" built below.
    for (int i = 0; i < 6; ++i) text.append(text);  // grows while reading its own characters
    std::string expected;
    for (int i = 0; i < 64; ++i) expected += "ab";
    EXPECT_EQ(std_string(text), expected);
    EXPECT_EQ(text.data()[text.size()], '\0');
    // The argument is a view of the last two of 128 characters, inside the buffer being appended
    // to. The result has 130, so the last six start at 124.
    text.append(text.substr(126));
    EXPECT_EQ(text.substr(124), "ababab");
    text.resize(2);
    EXPECT_EQ(std_string(text), "ab");
    // Position 2 held an 'a' before the shrink, so resize has to write a new terminator there.
    EXPECT_EQ(text.data()[2], '\0');
}

TEST(Text, JoinsPiecesOfEveryKind) {
    const Text name("Meters");
    const Text message = "`" + name + "` is " + Text("not") + ' ' + Str("a newtype");
    EXPECT_EQ(message, "`Meters` is not a newtype");
    EXPECT_EQ(Text().data()[0], '\0');
}

TEST(Text, DecimalWritesEveryDigit) {
    EXPECT_EQ(decimal(0), "0");
    EXPECT_EQ(decimal(1024), "1024");
    EXPECT_EQ(decimal(SIZE_MAX), std::to_string(SIZE_MAX));
}

// TextStore hands out views of the texts it keeps while its own array grows
// and moves them.
TEST(Text, ViewsOfAKeptTextSurviveTheStoreGrowing) {
    TextStore store;
    std::vector<Str> views;
    // The argument is a temporary, so each view must refer to characters the store holds. The
    // views are compared after the last keep, so that one broken by later growth shows.
    for (size_t i = 0; i < 100; ++i) views.push_back(store.keep(Text("text ") + decimal(i)));
    for (size_t i = 0; i < views.size(); ++i) EXPECT_EQ(std_string(views[i]), "text " + std::to_string(i));
}

TEST(Array, PushingItsOwnElementWhileGrowing) {
    Array<Text> texts;
    texts.push_back(Text("first"));
    for (int i = 0; i < 9; ++i) texts.push_back(texts.back());  // each push may regrow the array
    ASSERT_EQ(texts.size(), 10u);
    for (const Text& t : texts) EXPECT_EQ(t, "first");

    Array<uint32_t> numbers;
    numbers.push_back(7);
    // The same aliasing with a plain integer: numbers[0] refers into the block that a regrow
    // replaces, so its value must be read before that block is released.
    for (int i = 0; i < 9; ++i) numbers.push_back(numbers[0]);
    EXPECT_EQ(numbers[9], 7u);
}

TEST(Array, CopiesAreDeepAndResizeValueInitializes) {
    Array<Text> original;
    original.push_back(Text("a"));
    Array<Text> copy = original;
    copy[0].append("b");
    EXPECT_EQ(original[0], "a");
    EXPECT_EQ(copy[0], "ab");

    Array<uint32_t> numbers;
    numbers.assign(3, 9u);
    numbers.resize(5);
    EXPECT_EQ(numbers[2], 9u);
    // Elements 3 and 4 come from the resize and must be zero, not leftover memory.
    EXPECT_EQ(numbers[4], 0u);
    numbers.resize(1);
    EXPECT_EQ(numbers.size(), 1u);
    const uint32_t more[] = {1, 2, 3};
    numbers.append(more, 3);
    EXPECT_EQ(numbers.size(), 4u);
    EXPECT_EQ(numbers.back(), 3u);
}

TEST(Maybe, HoldsAndReleasesAValueThatOwnsMemory) {
    Maybe<Text> none = kNothing;
    EXPECT_FALSE(none.has_value());
    Maybe<Text> text = Text("kept");
    Maybe<Text> copy = text;
    // The cast does what std::move does, so this is a move construction; the source is not read
    // again.
    Maybe<Text> moved = static_cast<Maybe<Text>&&>(text);
    ASSERT_TRUE(copy.has_value() && moved.has_value());
    EXPECT_EQ(*copy, "kept");
    EXPECT_EQ(moved->size(), 4u);
    copy = none;
    EXPECT_FALSE(copy);
    // A value is still held here, so emplace has to replace it; the arguments go to Text's
    // constructor as characters and length.
    moved.emplace("again", 5);
    EXPECT_EQ(*moved, "again");
    moved.reset();
    EXPECT_FALSE(moved.has_value());
}

}  // namespace
}  // namespace vexa
