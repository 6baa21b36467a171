/*
 * Lexes small source strings and compares the outcome, written as one line of text, with an
 * expected line. Most cases go through lex_to_text, which returns either the rendered token
 * records or the error with its position, so accepted and refused input share one format. The
 * tests on spans, engine input and nesting depth call lex directly, because they need the raw
 * records, the arena or the start and end locations that the rendering leaves out. Those locations
 * are indexed in step with the tokens, which lets one index address a record and its span.
 */
#include "text/lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "model/input.h"

namespace vexa {
namespace {

// One word per record: ident:foo ident:r#match punct:+ joint:+ lit:1u8 open:( close:)
std::string render(const LexedSource& lexed) {
    // A group record's flag indexes these tables directly, so their order must follow the numeric
    // delimiter values. A brace prints as `{` because its flag is 1; reordering either table would
    // mislabel groups without a failure in the lexer.
    static const char* const opens[] = {"(", "{", "[", "none"};
    static const char* const closes[] = {")", "}", "]", "none"};
    std::string out;
    for (const vexa_token& t : lexed.tokens) {
        if (!out.empty()) out += ' ';
        // A token holds an offset and a length into the arena rather than a pointer, so its text
        // can only be read together with the LexedSource it came from.
        const std::string text = lexed.arena.substr(t.text_offset, t.text_len);
        switch (t.kind) {
        // The flag means something different for each kind: raw for identifiers, joint for
        // punctuation, a delimiter for groups. The arena text of a raw identifier lacks its `r#`,
        // so the prefix is put back here from the flag.
        case VEXA_TOKEN_IDENT: out += (t.flag & VEXA_FLAG_RAW) ? "ident:r#" + text : "ident:" + text; break;
        case VEXA_TOKEN_PUNCT: out += ((t.flag & VEXA_FLAG_JOINT) ? "joint:" : "punct:") + text; break;
        case VEXA_TOKEN_LITERAL: out += "lit:" + text; break;
        case VEXA_TOKEN_GROUP_OPEN: out += std::string("open:") + opens[t.flag]; break;
        case VEXA_TOKEN_GROUP_CLOSE: out += std::string("close:") + closes[t.flag]; break;
        // An unknown kind leaves a visible mark, so the comparison fails instead of the record
        // silently dropping out.
        default: out += "?"; break;
        }
    }
    return out;
}

// Folds success and failure into one string, for example `error 1:3 unterminated byte string
// literal`. The lexed records are rendered only when lex reports success.
std::string lex_to_text(const std::string& source) {
    LexedSource lexed;
    LexError error;
    if (!lex(source, lexed, error))
        return "error " + std::to_string(error.location.line) + ":" + std::to_string(error.location.column) +
               " " + error.message;
    return render(lexed);
}

struct LexCase {
    std::string source;
    std::string tokens;
};

// EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the streamed source
// tells which case failed.
void expect_tokens(const std::vector<LexCase>& cases) {
    for (const LexCase& c : cases) EXPECT_EQ(lex_to_text(c.source), c.tokens) << c.source;
}

// The expectations below agree with what rustc hands a procedural macro.

TEST(Lexer, Identifiers) {
    // `r#a#b` splits after the raw identifier, while a plain `a#b` is refused further down as an
    // unknown prefix. The letters b, c, r, br and cr are ordinary identifiers when no quote or
    // hash follows. The digit after é is written `\x31` because a bare 1 would be read as part of
    // the preceding hex escape.
    expect_tokens({
        {"struct Meters", "ident:struct ident:Meters"},
        {"_ _x x1 Self self crate", "ident:_ ident:_x ident:x1 ident:Self ident:self ident:crate"},
        {"r#match r#fn r#r", "ident:r#match ident:r#fn ident:r#r"},
        {"r#a#b", "ident:r#a punct:# ident:b"},
        {"\xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9\x31 r#\xC3\xA9", "ident:日本 ident:é1 ident:r#é"},
        {"b c r br cr", "ident:b ident:c ident:r ident:br ident:cr"},
    });
}

TEST(Lexer, LifetimesAreAJointQuoteAndAnIdentifier) {
    // The quote is joint although an identifier follows it, which sets it apart from other
    // punctuation. A raw lifetime keeps its raw mark on the identifier, not on the quote.
    expect_tokens({
        {"'a", "joint:' ident:a"},
        {"&'a T", "punct:& joint:' ident:a ident:T"},
        {"'static 'fn '_", "joint:' ident:static joint:' ident:fn joint:' ident:_"},
        {"'r#loop: loop { break 'r#loop; }",
         "joint:' ident:r#loop punct:: ident:loop open:{ ident:break joint:' ident:r#loop punct:; close:}"},
        {"'r#a#", "joint:' ident:r#a punct:#"},
        {"'\xC3\xA9", "joint:' ident:é"},
    });
}

TEST(Lexer, PunctuationIsJointOnlyBeforeAdjacentPunctuation) {
    // Whitespace, a comment, a delimiter or a literal after the character makes it plain, and so
    // does a lifetime's quote in `&'a`. In `<<=` both `<` are joint and the final `=` is not. In
    // `/= //` the `=` is plain because a space follows.
    expect_tokens({
        {"a::b", "ident:a joint:: punct:: ident:b"},
        {"-> => == != <<= ...",
         "joint:- punct:> joint:= punct:> joint:= punct:= joint:! punct:= joint:< joint:< punct:= joint:. "
         "joint:. punct:."},
        {"a+-b a+ -b", "ident:a joint:+ punct:- ident:b ident:a punct:+ punct:- ident:b"},
        {"#[a] #![b]", "punct:# open:[ ident:a close:] joint:# punct:! open:[ ident:b close:]"},
        {"$crate @ ~ ? ^ %", "punct:$ ident:crate punct:@ punct:~ punct:? punct:^ punct:%"},
        {"+/**/+ +// c\n-", "punct:+ punct:+ punct:+ punct:-"},
        {"+'a' +\"s\" #()", "punct:+ lit:'a' punct:+ lit:\"s\" punct:# open:( close:)"},
        {"/= //\n", "joint:/ punct:="},
    });
}

TEST(Lexer, Numbers) {
    // A dot joins the number unless another dot or an identifier start follows: `1.` is one
    // literal, while `1..2` and `1.foo` keep the dot apart. The lexer knows no field access, so
    // `x.0.1` yields the single literal `0.1`. In `0xABCDEFGH` the digits end at F and GH becomes
    // a suffix within the same literal. A minus sign is separate punctuation.
    expect_tokens({
        {"0 1u8 0x1Fi32 0o17 0b1010_1010 1_000 1__u8", "lit:0 lit:1u8 lit:0x1Fi32 lit:0o17 lit:0b1010_1010 lit:1_000 lit:1__u8"},
        {"1.0 1e10 2.5E-3f32 12E+99_f64 1e+_5 1E5x 0.1e-2e", "lit:1.0 lit:1e10 lit:2.5E-3f32 lit:12E+99_f64 lit:1e+_5 lit:1E5x lit:0.1e-2e"},
        {"1. 9.", "lit:1. lit:9."},
        {"1..2", "lit:1 joint:. punct:. lit:2"},
        {"1.foo 1.e3 1._5", "lit:1 punct:. ident:foo lit:1 punct:. ident:e3 lit:1 punct:. ident:_5"},
        {"1.0.0 x.0.1", "lit:1.0 punct:. lit:0 ident:x punct:. lit:0.1"},
        {"self.0", "ident:self punct:. lit:0"},
        {"1.\"a\" 1u8'a'", "lit:1. lit:\"a\" lit:1u8 lit:'a'"},
        {"0xABCDEFGH 0b_1 00.5", "lit:0xABCDEFGH lit:0b_1 lit:00.5"},
        {"-1i8", "punct:- lit:1i8"},
    });
}

TEST(Lexer, StringsAndCharacters) {
    // Literals keep their source spelling: escapes stay unresolved, line continuations stay in
    // place, and a suffix belongs to the literal's text. In `r##"a"#b"##` the inner quote has one
    // hash after it where two are needed, so the string goes on.
    expect_tokens({
        {R"("plain" "a\"b" "\\" "\u{1F600}")", R"(lit:"plain" lit:"a\"b" lit:"\\" lit:"\u{1F600}")"},
        {"\"two\nlines\" \"cont\\\n   inued\"", "lit:\"two\nlines\" lit:\"cont\\\n   inued\""},
        {R"(r"a\b" r#"say "hi""# r##"a"#b"## r"")", R"(lit:r"a\b" lit:r#"say "hi""# lit:r##"a"#b"## lit:r"")"},
        {R"(b"x\xff" br"y" br#"z"# c"c\u{41}" cr"w" cr#"v"#)",
         R"(lit:b"x\xff" lit:br"y" lit:br#"z"# lit:c"c\u{41}" lit:cr"w" lit:cr#"v"#)"},
        {R"('a' '\n' '\'' '"' '\u{1F600}' ' ' '\\')", R"(lit:'a' lit:'\n' lit:'\'' lit:'"' lit:'\u{1F600}' lit:' ' lit:'\\')"},
        {"'\xF0\x9F\x98\x80' '\xC3\xA9'", "lit:'😀' lit:'é'"},
        {R"(b'a' b'\x80' b'\'')", R"(lit:b'a' lit:b'\x80' lit:b'\'')"},
        {R"("a"suffix r#"b"#s 'c'x b'd'_y "e"é)", R"(lit:"a"suffix lit:r#"b"#s lit:'c'x lit:b'd'_y lit:"e"é)"},
        {"#\"a\" ##", "punct:# lit:\"a\" joint:# punct:#"},
    });
}

TEST(Lexer, GroupsAreOpenContentsClose) {
    expect_tokens({
        {"()", "open:( close:)"},
        {"f(a, [b], {c})", "ident:f open:( ident:a punct:, open:[ ident:b close:] punct:, open:{ ident:c close:} close:)"},
    });
    // The rendering does not show text lengths, so this part inspects the records themselves.
    LexedSource lexed;
    LexError error;
    ASSERT_TRUE(lex("{ [x] }", lexed, error));
    for (const vexa_token& t : lexed.tokens) {
        if (t.kind == VEXA_TOKEN_GROUP_OPEN || t.kind == VEXA_TOKEN_GROUP_CLOSE) {
            // A delimiter is identified by kind and flag alone and takes no arena text.
            EXPECT_EQ(t.text_len, 0u);
        }
    }
    // For `{ [x] }` the first two records are the two opening delimiters, outermost first.
    EXPECT_EQ(lexed.tokens[0].flag, VEXA_DELIM_BRACE);
    EXPECT_EQ(lexed.tokens[1].flag, VEXA_DELIM_BRACKET);
}

TEST(Lexer, CommentsAndWhitespaceVanish) {
    expect_tokens({
        {"a // line\nb", "ident:a ident:b"},
        {"a /* x /* nested */ still */ b", "ident:a ident:b"},
        {"//// four\n/*** three */ /**/ /***/ x", "ident:x"},
        {"a/*\xC3\xA9*/b", "ident:a ident:b"},
        // every Pattern_White_Space character: VT, FF, NEL, LRM, RLM, LS, PS, and a lone CR
        {"a\x0B" "b\x0C" "c\xC2\x85" "d\xE2\x80\x8E" "e\xE2\x80\x8F" "f\xE2\x80\xA8" "g\xE2\x80\xA9" "h\ri",
         "ident:a ident:b ident:c ident:d ident:e ident:f ident:g ident:h ident:i"},
    });
}

TEST(Lexer, DocCommentsBecomeDocAttributes) {
    // An inner doc comment adds `!` after the hash, and that hash is plain here, whereas the hash
    // of a written `#![b]` is joint. The text between the comment markers is kept exactly,
    // including spaces, newlines and nested comments, and an empty comment gives `r""`.
    expect_tokens({
        {"/// outer", "punct:# open:[ ident:doc punct:= lit:r\" outer\" close:]"},
        {"//! inner", "punct:# punct:! open:[ ident:doc punct:= lit:r\" inner\" close:]"},
        {"/** block */", "punct:# open:[ ident:doc punct:= lit:r\" block \" close:]"},
        {"/*! inner\n  block */", "punct:# punct:! open:[ ident:doc punct:= lit:r\" inner\n  block \" close:]"},
        {"/** a /* nested */ b */", "punct:# open:[ ident:doc punct:= lit:r\" a /* nested */ b \" close:]"},
        {"///\n/*!*/", "punct:# open:[ ident:doc punct:= lit:r\"\" close:] punct:# punct:! open:[ ident:doc "
                       "punct:= lit:r\"\" close:]"},
        {"/// a\n/// b\nstruct S;", "punct:# open:[ ident:doc punct:= lit:r\" a\" close:] punct:# open:[ ident:doc "
                                   "punct:= lit:r\" b\" close:] ident:struct ident:S punct:;"},
    });
}

TEST(Lexer, DocLiteralHasFewestHashesThatKeepItOneLiteral) {
    // The count is one more than the longest run of hashes directly after a quote, or zero without
    // a quote. In `a "# b` that run is 1, so two hashes are needed; in `"## and "#` it is 2, so
    // three are. Hashes that follow no quote do not count.
    expect_tokens({
        {"/// say \"hi\"", "punct:# open:[ ident:doc punct:= lit:r#\" say \"hi\"\"# close:]"},
        {"/// a \"# b", "punct:# open:[ ident:doc punct:= lit:r##\" a \"# b\"## close:]"},
        {"/// \"## and \"#", "punct:# open:[ ident:doc punct:= lit:r###\" \"## and \"#\"### close:]"},
        {"/// ## # no quote", "punct:# open:[ ident:doc punct:= lit:r\" ## # no quote\" close:]"},
        {"/// r#\"x\"#", "punct:# open:[ ident:doc punct:= lit:r##\" r#\"x\"#\"## close:]"},
    });
}

TEST(Lexer, SkipsByteOrderMarkShebangAndReadsCrlfAsLf) {
    // A leading `#!` is skipped as a shebang line only if no `[` comes next, even past spaces and
    // comments; otherwise it begins an inner attribute. CRLF turns into LF inside string literals
    // too, and a line doc comment does not keep the CR.
    expect_tokens({
        {"\xEF\xBB\xBF" "fn", "ident:fn"},
        {"#!/usr/bin/env run\nfn", "ident:fn"},
        {"#![allow(x)]", "joint:# punct:! open:[ ident:allow open:( ident:x close:) close:]"},
        {"#! /* c */ [a]", "joint:# punct:! open:[ ident:a close:]"},
        {"a\r\nb \"x\r\ny\" /// d\r\n", "ident:a ident:b lit:\"x\ny\" punct:# open:[ ident:doc punct:= lit:r\" d\" close:]"},
    });
}

struct ErrorCase {
    std::string source;
    std::string error;  // "error LINE:COLUMN message"
};

TEST(Lexer, RefusesWhatRustcDoesNotLex) {
    // An unterminated literal or comment is reported where it starts, but a bad digit, bare CR or
    // underscore suffix at the offending character: `0b12` fails at column 4, on the 2. Lexing
    // stops at the first error, so `r#self r#super` names only self. A mismatched closer is
    // reported at its own position and also names the opener's. 256 hashes are one past the limit
    // for raw strings.
    const ErrorCase cases[] = {
        {"\"abc", "error 1:1 unterminated string literal"},
        {"x b\"abc", "error 1:3 unterminated byte string literal"},
        {"c\"abc", "error 1:1 unterminated C string literal"},
        {"r#\"abc\"", "error 1:1 unterminated raw string"},
        {"r##\"a\"#", "error 1:1 unterminated raw string"},
        {"r##x", "error 1:4 found invalid character; only `#` is allowed in raw string delimitation"},
        {"r" + std::string(256, '#') + "\"x\"" + std::string(256, '#'),
         "error 1:1 too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols"},
        {"' x", "error 1:1 unterminated character literal"},
        {"'\\'", "error 1:1 unterminated character literal"},
        {"b'a", "error 1:1 unterminated byte literal"},
        {"x '", "error 1:3 `'` starts neither a character literal nor a lifetime"},
        {"'\nx", "error 1:1 `'` starts neither a character literal nor a lifetime"},
        {"''", "error 1:1 empty character literal"},
        {"'''", "error 1:2 character constant must be escaped: `'`"},
        {"'ab'", "error 1:1 character literal may only contain one codepoint"},
        {"'1", "error 1:1 lifetimes cannot start with a number"},
        {"/* a /* b */", "error 1:1 unterminated block comment"},
        {"(", "error 1:1 unclosed delimiter `(`"},
        {"a\n  )", "error 2:3 unexpected closing delimiter: `)`"},
        {"{ ( }", "error 1:5 mismatched closing delimiter: `}` for the `(` at 1:3"},
        {"\xE2\x82\xAC", "error 1:1 unknown start of token: \\u{20ac}"},
        {"a \\ b", "error 1:3 unknown start of token: \\"},
        {"\xC3\xA9 \xC2\xA0", "error 1:3 unknown start of token: \\u{a0}"},
        {"x\xF0\x9F\x98\x80", "error 1:2 unknown start of token: \\u{1f600}"},
        {"\xCC\x81", "error 1:1 unknown start of token: \\u{301}"},
        {"r#_", "error 1:1 `_` cannot be a raw identifier"},
        {"r#crate", "error 1:1 `crate` cannot be a raw identifier"},
        {"r#self r#super", "error 1:1 `self` cannot be a raw identifier"},
        {"r#Self", "error 1:1 `Self` cannot be a raw identifier"},
        {"'r#_", "error 1:1 `_` cannot be a raw lifetime"},
        {"a#b", "error 1:1 prefix `a` is unknown"},
        {"k'c'", "error 1:1 prefix `k` is unknown"},
        {"rr\"x\"", "error 1:1 prefix `rr` is unknown"},
        {"'a#b", "error 1:1 prefix `'a` is unknown"},
        {"\"a\"_", "error 1:4 underscore literal suffix is not allowed"},
        {"1e 2", "error 1:1 expected at least one digit in exponent"},
        {"2.0em", "error 1:1 expected at least one digit in exponent"},
        {"0x_", "error 1:1 no valid digits found for number"},
        {"0b12", "error 1:4 invalid digit for a base 2 literal"},
        {"0o1.5", "error 1:1 octal float literal is not supported"},
        {"0x1.", "error 1:1 hexadecimal float literal is not supported"},
        {"\"a\rb\"", "error 1:3 bare CR not allowed in string literal"},
        {"/// a\rb", "error 1:6 bare CR not allowed in doc comment"},
        {"ok \xFF", "error 1:4 source is not valid UTF-8"},
    };
    for (const ErrorCase& c : cases) EXPECT_EQ(lex_to_text(c.source), c.error) << c.source;
}

std::string span_of(const LexedSource& lexed, size_t i) {
    auto at = [](SourceLocation l) { return std::to_string(l.line) + ":" + std::to_string(l.column); };
    return at(lexed.starts[i]) + "-" + at(lexed.ends[i]);
}

TEST(Lexer, PositionsCountLinesAndCharacters) {
    // Columns count characters, so `é` and `日本` are one column each per character.
    const std::string source =
        "/// d\n"               // line 1: every record of the attribute spans the comment
        "fn \xC3\xA9(x: &'a \xE6\x97\xA5\xE6\x9C\xAC) {\n"  // line 2
        "    \"s\n"
        "t\"\n"                 // a literal across lines
        "}";
    LexedSource lexed;
    LexError error;
    ASSERT_TRUE(lex(source, lexed, error)) << error.message;
    // The records are checked first, so that each entry of the span table below is known to refer
    // to the intended token.
    ASSERT_EQ(render(lexed),
              "punct:# open:[ ident:doc punct:= lit:r\" d\" close:] ident:fn ident:é open:( ident:x punct:: "
              "punct:& joint:' ident:a ident:日本 close:) open:{ lit:\"s\nt\" close:}");
    // An opening delimiter covers its whole group, a closing one only itself. Both records of a
    // lifetime share one span. The six bytes of 日本 take two columns, 13 and 14, so the span ends
    // at 15.
    const char* const spans[] = {
        "1:1-1:6", "1:1-1:6", "1:1-1:6", "1:1-1:6", "1:1-1:6", "1:1-1:6",  // doc attribute
        "2:1-2:3",    // fn
        "2:4-2:5",    // é
        "2:5-2:16",   // ( spans its whole group
        "2:6-2:7",    // x
        "2:7-2:8",    // :
        "2:9-2:10",   // &
        "2:10-2:12",  // ' spans the lifetime
        "2:10-2:12",  // a likewise
        "2:13-2:15",  // 日本
        "2:15-2:16",  // ) its own delimiter
        "2:17-5:2",   // {
        "3:5-4:3",    // "s\nt"
        "5:1-5:2",    // }
    };
    // Equal lengths are required before the loop, which indexes the span table by token number.
    ASSERT_EQ(lexed.tokens.size(), sizeof(spans) / sizeof(spans[0]));
    for (size_t i = 0; i < lexed.tokens.size(); ++i) EXPECT_EQ(span_of(lexed, i), spans[i]) << "record " << i;
}

TEST(Lexer, RecordsFormValidEngineInput) {
    LexedSource lexed;
    LexError error;
    ASSERT_TRUE(lex("/// d\n#[repr(u8)] pub enum E<'a> { A = 1, B(&'a str) }", lexed, error));
    // The lexer's token array and arena go to Input without any conversion, which ties the two
    // formats together.
    Input input(lexed.tokens.data(), lexed.tokens.size(), lexed.arena.data(), lexed.arena.size());
    EXPECT_EQ(input.size(), lexed.tokens.size());
    // The records begin `#`, `[`, doc, `=`, the literal, `]`, so the bracket opened at index 1
    // closes at index 5.
    EXPECT_EQ(input.close_of(TokenIndex(1)).value(), 5u);  // the doc attribute's bracket group
}

TEST(Lexer, DeepNestingNeedsNoRecursion) {
    // One call frame per level at this depth could exhaust the stack, so open groups have to be
    // tracked without recursion.
    const size_t depth = 100000;
    const std::string source = std::string(depth, '(') + "x" + std::string(depth, ')');
    LexedSource lexed;
    LexError error;
    ASSERT_TRUE(lex(source, lexed, error)) << error.message;
    ASSERT_EQ(lexed.tokens.size(), 2 * depth + 1);
    // The opening delimiters fill indexes 0 to depth - 1, which puts `x` at index depth.
    EXPECT_EQ(lexed.tokens[depth].kind, VEXA_TOKEN_IDENT);
    // The source has 2 * depth + 1 characters on one line and the end is exclusive, which gives
    // column 200002.
    EXPECT_EQ(lexed.ends[0].column, 2 * depth + 2);  // the outermost group spans everything
    // The mismatch must also be found under 100000 open brackets, and it is reported at the
    // closer, one column past them.
    EXPECT_FALSE(lex(std::string(depth, '[') + ")", lexed, error));
    EXPECT_EQ(error.location.column, depth + 1);
}

}  // namespace
}  // namespace vexa
