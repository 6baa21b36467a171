// The item cutter: which pieces of a source file are handed to the derives.
#include "text/items.h"

#include <gtest/gtest.h>

#include <string>

namespace vexa {
namespace {

// One line per cut: `struct m::Name 1:1-1:21`, from the first character of
// its first record to just past the last character of its last.
std::string cuts(const std::string& source) {
    // A lexing failure is returned as text, so the comparison in the test fails and shows the
    // message.
    LexedSource lexed;
    LexError error;
    if (!lex(source, lexed, error)) return "lex error: " + error.message;
    std::string out;
    for (const SourceItem& item : cut_items(lexed)) {
        // Indexed by the enum's value, so the order must follow `SourceItemKind`. With four
        // entries it relies on `cut_items` returning no kind past `Unknown`; `every` needs the
        // longer table.
        static const char* const kinds[] = {"struct", "enum", "union", "unknown"};
        out += kinds[static_cast<int>(item.kind)];
        if (item.kind != SourceItemKind::Unknown) {
            const vexa_token& name = lexed.tokens[item.name];
            out += ' ';
            if (!item.module.empty()) out += item.module + "::";
            out += lexed.arena.substr(name.text_offset, name.text_len);
        }
        const SourceLocation& from = lexed.starts[item.begin];
        // `item.end` is one past the last record, so an item must hold at least one record. The
        // end column is exclusive too: the 19 characters of `struct Meters(f64);` end at 1:20.
        const SourceLocation& to = lexed.ends[item.end - 1];
        out += ' ' + std::to_string(from.line) + ':' + std::to_string(from.column) + '-' +
               std::to_string(to.line) + ':' + std::to_string(to.column) + '\n';
    }
    return out;
}

TEST(Items, EachShapeEndsAtItsSemicolonOrBraces) {
    EXPECT_EQ(cuts("struct Meters(f64);"), "struct Meters 1:1-1:20\n");
    EXPECT_EQ(cuts("struct Unit; struct Named { a: u8 }"), "struct Unit 1:1-1:13\nstruct Named 1:14-1:36\n");
    EXPECT_EQ(cuts("enum Color { Red, Green = 5 }\nunion Bits { a: u32 }"),
              "enum Color 1:1-1:30\nunion Bits 2:1-2:22\n");
}

TEST(Items, AttributesDocCommentsAndVisibilityBelongToTheItem) {
    EXPECT_EQ(cuts("/// Meters.\n#[derive(Zero)]\npub(crate) struct M(f64);"), "struct M 1:1-3:26\n");
    EXPECT_EQ(cuts("//! The crate.\n#![allow(dead_code)]\nstruct M(f64);"), "struct M 3:1-3:15\n");
}

TEST(Items, BracesAndSemicolonsInsideGenericsDoNotEndTheItem) {
    // Before the real end come the braces of a const default, the `>` of `->` and the `;` of an
    // array type. Stopping at one of them would cut the item short and lose `struct X`.
    EXPECT_EQ(cuts("struct W<const N: usize = { 3 }, F: Fn() -> u8>([u8; N], F) where F: Copy; struct X;"),
              "struct W 1:1-1:75\nstruct X 1:76-1:85\n");
    EXPECT_EQ(cuts("enum E<T> where T: Into<Vec<u8>> { A(T) }"), "enum E 1:1-1:42\n");
}

TEST(Items, OtherItemsAreSkipped) {
    EXPECT_EQ(cuts("use a::b;\n"
                   "const X: S = S { a: 1 };\n"
                   "static Y: u8 = 1 < 2;\n"
                   "fn f<T>() -> Vec<T> where T: Fn() -> u8 { }\n"
                   "impl<const N: usize> A<{ N }> for [u8; N] {}\n"
                   "extern crate core;\n"
                   "extern \"C\" { fn g(); }\n"
                   "macro_rules! m { () => {} }\n"
                   "m!(x);\n"
                   "a::m! { y }\n"
                   "fn union() {}\n"
                   "mod outside;\n"
                   "#[cfg(test)] trait T { fn t(&self); }\n"
                   "const fn h() {}\n"
                   "struct Last(u8);"),
              "struct Last 15:1-15:17\n");
}

TEST(Items, ItemsOfInlineModulesAreCutWithTheirPath) {
    // The module's inner attribute is not part of the enum, which starts at its own keyword, and
    // `S` after the closed `b` is back in `a`.
    EXPECT_EQ(cuts("mod a { #![allow(unused)] pub mod b { enum E { A } } struct S(u8); } struct T;"),
              "enum a::b::E 1:39-1:51\nstruct a::S 1:54-1:67\nstruct T 1:70-1:79\n");
    // The 200 openings take 1600 columns, `struct Deep;` 12 and the closings 400, which makes
    // 2012. After one space `Shallow` starts at column 2014, and `Deep` is absent from the result.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "mod m { ";
    deep += "struct Deep;";
    for (int i = 0; i < 200; ++i) deep += " }";
    // Past kMaxModuleDepth the module is skipped whole.
    EXPECT_EQ(cuts(deep + " struct Shallow;"), "struct Shallow 1:2014-1:2029\n");
}

TEST(Items, UnknownTextIsCutForTheParserToReport) {
    // The unknown piece stops at its `;`, so the struct after it is still found.
    EXPECT_EQ(cuts("let x = 5;\nstruct S;"), "unknown 1:1-1:11\nstruct S 2:1-2:10\n");
    EXPECT_EQ(cuts("hello world"), "unknown 1:1-1:12\n");
    EXPECT_EQ(cuts("#[derive(Zero)]"), "unknown 1:1-1:16\n");
    EXPECT_EQ(cuts("struct 1;"), "struct struct 1:1-1:10\n");  // no name: `name` is the keyword
    EXPECT_EQ(cuts(""), "");
}

// every_item: one line per item, `KIND PATH NAME parent=P`.
std::string every(const std::string& source) {
    LexedSource lexed;
    LexError error;
    if (!lex(source, lexed, error)) return "lex error: " + error.message;
    std::string out;
    for (const SourceItem& item : every_item(lexed)) {
        static const char* const kinds[] = {"struct", "enum", "union", "unknown", "module",
                                            "module-file", "fn", "macro-call", "other"};
        // The name is read for every kind, so `item.name` must always be a valid record. For items
        // without a name, such as `use` and `impl`, it is the keyword.
        const vexa_token& name = lexed.tokens[item.name];
        out += std::string(kinds[static_cast<int>(item.kind)]) + " " + (item.module.empty() ? "" : item.module + "::") +
               lexed.arena.substr(name.text_offset, name.text_len) + " parent=" + std::to_string(item.parent) + "\n";
    }
    return out;
}

TEST(Items, EveryItemNamesEachKindAndItsModule) {
    // `parent` is an index into the returned list: `use`, `f` and `S` take 0 to 2, so the contents
    // of `m` have parent 3. The body of the `impl` is not entered, so `g` does not appear.
    EXPECT_EQ(every("use a::b;\n"
                    "#[cfg(x)] pub(crate) const unsafe fn f() {}\n"
                    "static mut S: u8 = 1;\n"
                    "mod m { struct A; unit!(B); mod n; }\n"
                    "macro_rules! unit { () => {} }\n"
                    "impl A { fn g() {} }\n"
                    "enum E { X }\n"),
              "other use parent=-1\n"
              "fn f parent=-1\n"
              "other S parent=-1\n"
              "module m parent=-1\n"
              "struct m::A parent=3\n"
              "macro-call m::unit parent=3\n"
              "module-file m::n parent=3\n"
              "other unit parent=-1\n"
              "other impl parent=-1\n"
              "enum E parent=-1\n");
}

}  // namespace
}  // namespace vexa
