// The light types' checks of their own preconditions (VEXA_ASSERT, compiled
// into these tests): a misuse stops the process with the check's own text,
// and under AddressSanitizer a read of an Array's unused capacity is
// reported, as for a standard vector.
#include <gtest/gtest.h>

#include "model/input.h"
#include "support/array.h"
#include "support/maybe.h"
#include "support/str.h"
#include "support/text.h"

namespace vexa {
namespace {

#ifdef VEXA_CHECKS
const vexa_token kOneIdent[] = {{VEXA_TOKEN_IDENT, 0, 0, 0, 1}};

// One row of the table: `run` is a plain function pointer, so its lambda captures nothing and
// builds the objects it misuses itself.
struct Misuse {
    const char* what;
    void (*run)();
    // Matched against the condition as VEXA_ASSERT spells it out, so renaming a variable in a
    // checked condition means changing its row here. Parentheses, bars and plus signs are escaped
    // to be taken literally.
    const char* check;  // a regular expression of the message
};

const Misuse kMisuses[] = {
    {"an index at an Array's size",
     [] {
         // One push_back gives size 1 but capacity 4, so index 1 lies inside the block and only
         // the size check stops it.
         Array<int> a;
         a.push_back(1);
         static_cast<void>(a[1]);
     },
     "assertion failed: i < size_"},
    {"the back of an empty Array", [] { static_cast<void>(Array<int>().back()); }, "assertion failed: size_ > 0"},
    {"pop_back of an empty Array", [] { Array<int>().pop_back(); }, "assertion failed: size_ > 0"},
    {"an append from inside the Array",
     [] {
         // With size 2 and capacity 4, the source starts at data_: it neither ends by data_ nor
         // starts at data_ + 4 or later, so both range tests fail.
         Array<int> a;
         a.push_back(1);
         a.push_back(2);
         a.append(a.data(), 2);
     },
     "assertion failed: count == 0 \\|\\| first \\+ count <= data_"},
    {"the value of an empty Maybe", [] { static_cast<void>(*Maybe<int>()); }, "assertion failed: storage_.has"},
    {"a Text's member through an empty Maybe", [] { static_cast<void>(Maybe<Text>()->size()); },
     "assertion failed: storage_.has"},
    {"a Str sliced past its end", [] { static_cast<void>(Str("abc").substr(4)); }, "assertion failed: pos <= size_"},
    {"a Str index at its size", [] { static_cast<void>(Str("abc")[3]); }, "assertion failed: i < size_"},
    {"a Text index at its size", [] { static_cast<void>(Text("ab")[2]); }, "assertion failed: i < size_"},
    {"the close of a record that opens no group",
     [] { static_cast<void>(Input(kOneIdent, 1, "a", 1).close_of(TokenIndex(0))); },
     "assertion failed: kind\\(open\\) == TokenKind::Open"},
    {"a record past the input", [] { static_cast<void>(Input(kOneIdent, 1, "a", 1).kind(TokenIndex(1))); },
     "assertion failed: i.value\\(\\) < count_"},
    {"the display form of a punctuation",
     [] {
         const vexa_token punct[] = {{VEXA_TOKEN_PUNCT, 0, 0, 0, 1}};
         static_cast<void>(Input(punct, 1, "+", 1).display(TokenIndex(0)));
     },
     "assertion failed: kind\\(ident\\) == TokenKind::Ident"},
};

// EXPECT_DEATH runs each misuse in a child process, so an abort ends only that child and the loop
// goes on to the next row.
TEST(AssertionDeathTest, EachMisuseStopsWithItsCheck) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Misuse& misuse : kMisuses) EXPECT_DEATH(misuse.run(), misuse.check) << misuse.what;
}
#endif

#ifdef VEXA_ANNOTATE_ARRAYS
TEST(AssertionDeathTest, AddressSanitizerSeesAReadPastAnArraysSize) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Eight elements are reserved and one is in use at the end, so element 1 is allocated memory
    // that only the annotation marks as out of bounds. Reading through data() bypasses the check
    // in operator[], and the volatile target keeps the read from being optimized away.
    EXPECT_DEATH(
        {
            Array<int> a;
            a.reserve(8);
            a.push_back(1);
            a.pop_back();
            a.push_back(2);
            volatile int past = a.data()[1];
            static_cast<void>(past);
        },
        "container-overflow");
}
#endif

}  // namespace
}  // namespace vexa
