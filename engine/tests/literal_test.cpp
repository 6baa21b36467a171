/*
 * Checks the two directions between a Rust string literal's source and its value.
 * string_literal_value turns source into the text it denotes, or nothing if the source is not
 * exactly one acceptable string literal; string_literal_source writes a value as a quoted literal.
 * Accepted and refused sources are listed in tables run by two helpers, and the last test feeds
 * the output of the second function back into the first.
 */
#include "lexical/literal.h"
#include "text/std_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexa {
namespace {

struct ValueCase {
    std::string source;
    std::string value;
};

void expect_values(const std::vector<ValueCase>& cases) {
    for (const ValueCase& c : cases) {
        Maybe<Text> value = string_literal_value(c.source);
        // ASSERT is needed because the next line dereferences the value. It returns from this
        // helper, so later cases of the same table are not run.
        ASSERT_TRUE(value.has_value()) << c.source;
        EXPECT_EQ(*value, c.value) << c.source;
    }
}

void expect_refused(const std::vector<std::string>& sources) {
    // PrintToString shows control characters and invalid bytes as escapes, which keeps a failure
    // message readable.
    for (const std::string& source : sources)
        EXPECT_FALSE(string_literal_value(source).has_value()) << testing::PrintToString(source);
}

TEST(StringLiteralValue, ResolvesEveryEscape) {
    // Underscores between the digits of a Unicode escape are ignored: `1_F6__00` is U+1F600, four
    // bytes in UTF-8. U+D7FF is the last code point before the surrogates and U+10FFFF the last of
    // all.
    expect_values({
        {R"("")", ""},
        {R"("plain text")", "plain text"},
        {R"("\n\r\t\\\'\"")", "\n\r\t\\'\""},
        {R"("a\0b")", std::string("a\0b", 3)},
        {R"("\x41\x7f\x00")", std::string("A\x7F\0", 3)},
        {R"("\x7F")", "\x7F"},
        {R"("\u{41}")", "A"},
        {R"("\u{e9}")", "\xC3\xA9"},
        {R"("\u{1F600}")", "\xF0\x9F\x98\x80"},
        {R"("\u{1_F6__00}")", "\xF0\x9F\x98\x80"},
        {R"("\u{00_0041}")", "A"},
        {R"("\u{10FFFF}")", "\xF4\x8F\xBF\xBF"},
        {R"("\u{D7FF}")", "\xED\x9F\xBF"},
        {R"("\\x41")", "\\x41"},
        {"\"caf\xC3\xA9 \xE6\x97\xA5\"", "caf\xC3\xA9 \xE6\x97\xA5"},
        {"\"line\nbreak\"", "line\nbreak"},
        {"\"it's\"", "it's"},
    });
}

TEST(StringLiteralValue, LineContinuationSkipsSpacesTabsAndNewlinesOnly) {
    // Skipping stops at the first other character, and a backslash there starts a normal escape,
    // as in the last case.
    expect_values({
        {"\"foo\\\n         bar\"", "foobar"},
        {"\"foo\\\n\n\t  \n bar\"", "foobar"},
        {"\"foo\\\n\"", "foo"},
        {"\"a\\\n\x0C" "b\"", "a\x0C" "b"},             // form feed stays
        {"\"a\\\n\xC2\xA0" "b\"", "a\xC2\xA0" "b"},     // no-break space stays
        {"\"a\\\n\\n\"", "a\n"},
    });
}

TEST(StringLiteralValue, ReadsRawStringsWithAnyNumberOfHashes) {
    // A quote closes the string only with the full number of hashes after it, so `"#` inside a
    // two-hash string is content. 255 hashes is the largest accepted count.
    expect_values({
        {R"(r"")", ""},
        {R"(r"a\nb")", "a\\nb"},
        {R"(r#"say "hi""#)", "say \"hi\""},
        {R"(r##"a "# b"##)", "a \"# b"},
        {R"(r###"a"##"###)", "a\"##"},
        {"r\"two\nlines\"", "two\nlines"},
        {"r" + std::string(255, '#') + "\"x\"" + std::string(255, '#'), "x"},
    });
}

TEST(StringLiteralValue, IgnoresASuffix) {
    expect_values({
        {R"("a"suffix)", "a"},
        {R"("a"_x)", "a"},
        {R"("a"fn)", "a"},
        {R"(r#"a"#s)", "a"},
        {R"(r"a"s1)", "a"},
    });
}

TEST(StringLiteralValue, RefusesMalformedEscapes) {
    // These sit just past the accepted limits: `\x80` after `\x7f`, D800 after D7FF, 110000 after
    // 10FFFF. Six digits is the maximum, not counting underscores, so `00_0000_1` has one too
    // many. A backslash before CRLF is not a line continuation.
    expect_refused({
        R"("\x80")", R"("\xFF")", R"("\x8")", R"("\xG1")", R"("\x")",
        R"("\u{110000}")", R"("\u{D800}")", R"("\u{DFFF}")",
        R"("\u{_1}")", R"("\u{}")", R"("\u{1234567}")", R"("\u{00_0000_1}")",
        R"("\u41")", R"("\u{41")", R"("\u{4G}")", R"("\U{41}")",
        R"("\q")", R"("\ ")", "\"a\\\r\nb\"",
    });
}

TEST(StringLiteralValue, RefusesOtherTextAndOtherLiterals) {
    // The literal must fill the whole text: a trailing space, a second literal or a suffix of just
    // `_` is refused, and so are byte and C strings.
    expect_refused({
        "", "\"", R"("abc)", R"("a\")", "\"a\rb\"", "r\"a\rb\"",
        R"("a" )", R"("a"_)", R"("a"1)", R"("a""b")", R"("a"b")", R"("a"-)",
        R"(r)", R"(r#)", R"(r#"a")", R"(r#"a"##)", R"(r#a"#)", R"(r #"a"#)", R"(rr"a")",
        "r" + std::string(256, '#') + "\"x\"" + std::string(256, '#'),
        R"(b"a")", R"(br"a")", R"(br#"a"#)", R"(c"a")", R"(cr"a")",
        R"('a')", R"(b'a')", "1", "1.0", "abc", "\"a\xFF\"",
    });
}

struct SourceCase {
    std::string value;
    std::string source;
};

TEST(StringLiteralSource, EscapesQuotesBackslashesAndControls) {
    // Controls without a short escape become lowercase hex without padding, including U+0085 and
    // U+009F above ASCII. Other non-ASCII characters, such as the no-break space, are copied as
    // they are.
    const SourceCase cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"it's", R"("it's")"},
        {"\n\r\t", R"("\n\r\t")"},
        {std::string("\0", 1), R"("\0")"},
        {"\x01\x1B\x1F\x7F", R"("\u{1}\u{1b}\u{1f}\u{7f}")"},
        {"\xC2\x85\xC2\x9F", R"("\u{85}\u{9f}")"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80 \xC2\xA0", "\"caf\xC3\xA9 \xF0\x9F\x98\x80 \xC2\xA0\""},
    };
    for (const SourceCase& c : cases) EXPECT_EQ(string_literal_source(c.value), c.source);
}

TEST(StringLiteralSource, RoundTripsThroughValue) {
    std::string every_ascii;
    // Appending single characters keeps the NUL at the start, which a C string would end at.
    for (int c = 0; c < 0x80; ++c) every_ascii += static_cast<char>(c);
    // The second value looks like escapes but is plain text, so its backslashes must be doubled on
    // the way out to survive the way back.
    const std::string values[] = {
        every_ascii,
        "\\u{41}\\x41\\\n  next",
        "r#\"raw\"#",
        "\xC2\x80\xC2\xA0\xE2\x80\xA8\xEF\xBB\xBF\xF4\x8F\xBF\xBF",
    };
    for (const std::string& value : values) {
        Maybe<Text> back = string_literal_value(string_literal_source(value));
        ASSERT_TRUE(back.has_value()) << string_literal_source(value);
        EXPECT_EQ(*back, value);
    }
}

}  // namespace
}  // namespace vexa
