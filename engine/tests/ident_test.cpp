#include "lexical/ident.h"

#include <gtest/gtest.h>

#include <string>

#include "lexical/unicode_tables.h"
#include "text/std_strings.h"

namespace vexa {
namespace {

struct IdentifierCase {
    const char* text;
    bool accepted;
};

TEST(IsIdentifier, AcceptsWhatTheIdentConstructorAccepts) {
    const IdentifierCase cases[] = {
        {"foo", true},
        {"_", true},
        {"_x1", true},
        {"fn", true},
        {"Self", true},
        {"crate", true},
        {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", true},  // Москва
        {"\xE6\x9D\xB1\xE4\xBA\xAC", true},                          // 東京
        {"\xC2\xAA", true},                                          // ª, a letter (Lo)
        {"a\xCC\x81", true},                                         // a + U+0301 combining acute
        {"_\xCC\x81", true},                                         // _ + U+0301
        {"a\xC2\xB7" "b", true},                                     // U+00B7 middle dot continues
        {"\xE1\xB2\x89", true},                                     // U+1C89, a letter since 16.0
        {"a\xE2\x80\x8D", true},                                    // U+200D joiner continues since 15.1
        {"a\xE3\x83\xBB", true},                                    // U+30FB katakana middle dot, 15.1
        {"", false},
        {"1a", false},
        {"a b", false},
        {"a::b", false},
        {"r#x", false},
        {"a-b", false},
        {"\xCC\x81" "a", false},    // U+0301 cannot start
        {"\xC2\xB7", false},        // U+00B7 cannot start
        {"\xE2\x80\x8D", false},    // U+200D cannot start
        {"x\xC2\xB2", false},       // U+00B2 superscript two
        {"\xE2\x82\xAC", false},    // €
        {"a\xFF", false},           // invalid UTF-8
        {"a\xCC", false},           // truncated UTF-8
    };
    for (const IdentifierCase& c : cases)
        EXPECT_EQ(is_identifier(c.text), c.accepted) << debug_string(c.text);
}

struct Utf8Case {
    const char* bytes;
    char32_t value;
};

TEST(NextUtf8, DecodesEachLengthAtItsBoundaries) {
    const Utf8Case cases[] = {
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF},
        {"\xEE\x80\x80", 0xE000},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const Utf8Case& c : cases) {
        std::string text = std::string(c.bytes) + "z";
        size_t pos = 0;
        char32_t decoded = 0;
        ASSERT_TRUE(next_utf8(text, pos, decoded)) << debug_string(c.bytes);
        EXPECT_EQ(decoded, c.value);
        EXPECT_EQ(pos, text.size() - 1);
    }
}

TEST(NextUtf8, RejectsMalformedSequencesWithoutMoving) {
    const char* const cases[] = {
        "\xC0\x80",          // overlong U+0000
        "\xC1\xBF",          // overlong U+007F
        "\xE0\x9F\xBF",      // overlong U+07FF
        "\xF0\x8F\xBF\xBF",  // overlong U+FFFF
        "\xED\xA0\x80",      // surrogate U+D800
        "\xED\xBF\xBF",      // surrogate U+DFFF
        "\xF4\x90\x80\x80",  // U+110000
        "\xF8\x88\x80\x80\x80",
        "\x80",              // continuation byte first
        "\xE2\x82",          // truncated
        "\xE2\x28\xA1",      // second byte no continuation
    };
    for (const char* bytes : cases) {
        std::string text = std::string("a") + bytes;
        size_t pos = 1;
        char32_t decoded = 0;
        EXPECT_FALSE(next_utf8(text, pos, decoded)) << testing::PrintToString(text);
        EXPECT_EQ(pos, 1u);
        EXPECT_FALSE(is_valid_utf8(text));
    }
    size_t end = 1;
    char32_t unused;
    EXPECT_FALSE(next_utf8("a", end, unused));
}

struct DebugCase {
    const char* text;
    const char* debug;
};

// Each expectation is what rustc's `format!("{:?}", text)` prints.
TEST(DebugString, MatchesRustDebugFormOfStr) {
    const DebugCase cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"a\tb\rc\nd", "\"a\\tb\\rc\\nd\""},
        {"\\", "\"\\\\\""},
        {"\"", "\"\\\"\""},
        {"'", "\"'\""},
        {"my::path", "\"my::path\""},
        {"a b", "\"a b\""},
        {"\x01\x1F\x7F", "\"\\u{1}\\u{1f}\\u{7f}\""},
        {"\x1B[0m", "\"\\u{1b}[0m\""},
        {"\xCC\x81", "\"\\u{301}\""},                  // combining acute at the start
        {"e\xCC\x81", "\"e\\u{301}\""},                // ... and after a base character
        {"a\xCC\x81\xCC\x81", "\"a\\u{301}\\u{301}\""},
        {"\xD2\x88", "\"\\u{488}\""},                  // enclosing mark
        {"\xE2\x80\x8B", "\"\\u{200b}\""},             // zero width space (Cf)
        {"\xE2\x80\x8D", "\"\\u{200d}\""},             // zero width joiner
        {"\xC2\xAD", "\"\\u{ad}\""},                   // soft hyphen (Cf)
        {"\xC2\x85", "\"\\u{85}\""},                   // C1 control
        {"\xC2\x9F", "\"\\u{9f}\""},
        {"\xE2\x80\xA8", "\"\\u{2028}\""},             // line separator (Zl)
        {"\xE2\x80\xA9", "\"\\u{2029}\""},             // paragraph separator (Zp)
        {"\xC2\xA0", "\"\\u{a0}\""},                   // no-break space (Zs)
        {"\xE3\x80\x80", "\"\\u{3000}\""},             // ideographic space (Zs)
        {"\xEF\xBB\xBF", "\"\\u{feff}\""},
        {"\xEE\x80\x80", "\"\\u{e000}\""},             // private use (Co)
        {"\xEF\xBF\xBF", "\"\\u{ffff}\""},             // noncharacter (Cn)
        {"\xCD\xB8", "\"\\u{378}\""},                  // unassigned (Cn)
        {"\xF0\xAF\xBF\xBD", "\"\\u{2fffd}\""},        // unassigned, plane 2
        {"\xF4\x8F\xBF\xBF", "\"\\u{10ffff}\""},
        {"\xF3\xA0\x80\x81", "\"\\u{e0001}\""},        // language tag (Cf)
        {"\xEF\xB8\x8F", "\"\\u{fe0f}\""},             // variation selector
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // 😀 passes through
        {"\xF0\x9F\x8F\xBB", "\"\xF0\x9F\x8F\xBB\""},  // skin tone modifier (Sk) too
        {"\xC3\xA9\xE6\x97\xA5", "\"\xC3\xA9\xE6\x97\xA5\""},
        {"\xC2\xA1\xC2\xA9", "\"\xC2\xA1\xC2\xA9\""},
        {"\xE1\x85\xA0", "\"\xE1\x85\xA0\""},          // Hangul filler is printable
        {"a\xE2\x90\xA7", "\"a\xE2\x90\xA7\""},        // U+2427, assigned in 16.0
        {"\xF0\x9C\xB0\x80", "\"\xF0\x9C\xB0\x80\""},  // U+1CC00, assigned in 16.0
        {"a\xE2\x90\xAA", "\"a\\u{242a}\""},              // U+242A, not assigned in 17.0
    };
    for (const DebugCase& c : cases) EXPECT_EQ(debug_string(c.text), c.debug) << c.debug;
    EXPECT_EQ(debug_string(std::string("a\0b", 3)), "\"a\\0b\"");
}

TEST(UnicodeTables, AreSortedDisjointRanges) {
    const RangeTable* const tables[] = {&kXidStart, &kXidContinue, &kGraphemeExtend, &kNotPrintable};
    for (const RangeTable* table : tables) {
        ASSERT_GT(table->size, 0u);
        for (size_t i = 0; i < table->size; ++i) {
            EXPECT_LE(table->ranges[i].first, table->ranges[i].last);
            if (i + 1 < table->size) {
                EXPECT_LT(table->ranges[i].last + 1, table->ranges[i + 1].first);
            }
        }
    }
}

TEST(UnicodeTables, LookupHonoursRangeEdges) {
    EXPECT_TRUE(is_xid_continue(0x00D6));   // Ö, last of a letter range
    EXPECT_FALSE(is_xid_continue(0x00D7));  // ×, between two letter ranges
    EXPECT_TRUE(is_xid_continue(0x00D8));   // Ø, first of the next
    EXPECT_TRUE(is_xid_continue(0x0300));   // combining marks continue...
    EXPECT_TRUE(is_xid_continue(0x036F));
    EXPECT_FALSE(is_xid_start(0x0300));     // ... but do not start
    EXPECT_FALSE(is_xid_start(0x10FFFF));
}

}  // namespace
}  // namespace vexa
