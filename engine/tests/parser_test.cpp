/*
 * Runs source text through ParsedSource and checks either the item that comes out or the error
 * message and the source text under it. Lists of valid sources go through expect_accepted, which
 * asks only that they parse, while the tests that read an item back turn its names, types and
 * attribute parts into text again. Invalid sources go through expect_rejected, which pins the
 * exact wording and place of the error. Each source gets a fresh ParsedSource, so cases share no
 * state and their order does not matter.
 */
#include "parser/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser_test_support.h"

namespace vexa {
namespace {

using testing::ParsedSource;
using testing::tokens_of;

// Checks that parsing succeeds and nothing about the resulting item, so a source that parses into
// the wrong shape passes here. Shapes are covered by the tests that read an item back.
void expect_accepted(const std::vector<std::string>& sources) {
    for (const std::string& source : sources) {
        ParsedSource parsed(source);
        // A source that does not lex ends this helper and skips the rest of its list, though the
        // calling test goes on. A parse failure is only recorded, so one run reports every source
        // that fails to parse.
        ASSERT_TRUE(parsed.lexed()) << source << ": " << parsed.lex_error();
        EXPECT_TRUE(parsed.ok()) << source << "\n  " << parsed.message() << " at `"
                                 << parsed.error_span() << "`";
    }
}

// The `, B` after the discriminant makes the expression prove where it ends. For `a..` the source
// is `enum E { A = a.., B }`: the range has to accept a missing right side at the comma and leave
// `B` to be read as the next variant.
std::string enum_with(const std::string& discriminant) {
    return "enum E { A = " + discriminant + ", B }";
}

TEST(ParseItem, AcceptsEveryVisibility) {
    // In a tuple field a parenthesis after `pub` may restrict the visibility or open the type.
    // `pub(super) (u8)` has both: the first group belongs to the visibility and the second is a
    // parenthesized type. After `in`, a path such as `self::m` is taken as well as a single
    // keyword.
    expect_accepted({
        "pub struct S;",
        "pub(crate) struct S;",
        "pub(self) struct S;",
        "pub(super) struct S;",
        "pub(in crate::a::b) struct S;",
        "pub(in super) enum E {}",
        "pub union U { a: u8 }",
        "struct S(pub(crate) u8, pub(in self::m) u16, pub u32, pub(super) (u8));",
        "struct S { pub(super) a: u8, pub b: u8, pub(in crate) c: u8 }",
        "enum E { pub A, pub(crate) B(u8) }",
    });
}

TEST(ParseItem, AcceptsAttributesAndDocComments) {
    // What follows `=` is a whole expression, not just a literal: a sum, a macro call, a qualified
    // path, a negative number and a closure all pass. The closure `|x, y| x` also shows that a
    // comma inside the value does not end it. Arguments may stand in round, square or curly
    // brackets, and attributes may precede fields and variants as well as the item.
    expect_accepted({
        "/// doc\n#[repr(C)]\n#[derive(Clone)]\nstruct S;",
        "/** block doc */ struct S;",
        "#[cfg_attr(feature = \"x\", derive(Debug))] struct S { #[serde(rename = \"b\")] a: u8 }",
        "#[a::b::c] #[::x] #[a = 1 + 2] #[m = concat!(\"a\", \"b\")] #[a[1]] #[a{x}] struct S;",
        "#[unsafe(no_mangle)] #[unsafe(export_name = \"x\")] struct S;",
        "#[a = <u8 as Tr>::X] #[a = -1] #[a = |x, y| x] #[r#type] struct S;",
        "enum E {\n    /// doc\n    #[default]\n    A,\n}",
        "struct S(#[a] u8, #[b] #[c] pub u16);",
    });
}

TEST(ParseItem, AcceptsGenericsAndWhereClauses) {
    // Neighbouring literals without a comma between them join into one source, so a comma added at
    // such a line break would split it into two broken ones. Only syntax is judged: a lifetime may
    // follow a type parameter, and `~const`, `[const]` and `?for<'a>` may share one bound list.
    // Bound lists may be empty, as in `T:`, or end in `+`, and a `where` may have no predicates.
    expect_accepted({
        "struct S<'a, 'b: 'a + 'c, 'c,>(&'a u8);",
        "struct S<T: ?Sized + Clone + 'static, U = Vec<T>, const N: usize = 3>(T);",
        "struct S<const N: usize = { 1 + 2 }, const M: i32 = -3, const B: bool = true, "
        "const P: usize = N, const Q: usize = a::B>;",
        "struct S<#[may_dangle] T, #[cfg(x)] 'a>;",
        "struct S<>;",
        "struct S<T:>(T);",
        "struct S<T: A +>(T);",
        "struct S<F: for<'a> Fn(&'a u8) -> u8>(F);",
        "struct S<T: (Clone) + (?Sized) + (for<'a> Tr<'a>)>(T);",
        "struct S<T: ~const Tr + const Tr + async Fn() + [const] Tr + ?for<'a> Tr + !Send>(T);",
        "struct S<T: use<'a, T, Self>>(T);",
        "struct S<T: Iterator<Item = u8> + Tr<Assoc<'a> = T> + Tr<Item: Clone + Send> + "
        "Tr<method(..): Send> + Tr<N = 3> + Tr<N = { 3 }>>(T);",
        "struct S<T>(T) where T: Copy;",
        "struct S<T> where T: Copy, { a: T }",
        "struct S<T> where;",
        "struct S<T> where for<'a> &'a T: Tr<'a>, 'a: 'b + 'c, Vec<T>: Clone, "
        "<T as Tr>::X: Copy, T::Assoc: Send, T::method(..): Send, T: { a: T }",
        "union U<T: Copy> where T: Clone { a: T, b: u8 }",
        "enum E<T> where T: Tr { A(T) }",
    });
}

// Several of these forms are told apart by one token: `(u8,)` is a tuple but `((u8))` is only
// parenthesized, and `[u8]` is a slice until a `;` makes it an array.
TEST(ParseItem, AcceptsEveryTypeForm) {
    // Runs of punctuation have to be split here. `Vec<Vec<Vec<u8>>>` needs `>>>` to close three
    // lists, and `&&&mut u8` is three references. `dyn` is a keyword only in context: `Box<dyn>`
    // and `dyn::X` use it as an ordinary path. An array length is a full expression, so the comma
    // in `|a, b| a` belongs to the closure.
    expect_accepted({
        "struct S(::std::vec::Vec<u8>, crate::A, self::B, super::C, Self, Self::X);",
        "struct S(Vec::<u8>, HashMap<K, V>, Vec<Vec<Vec<u8>>>, Fn(u8, u16) -> u32, Fn::(u8), "
        "FnOnce());",
        "struct S(<T as Tr>::X, <T>::X, <Vec<T> as Tr<u8>>::X::Y<u8>, <<T as A>::B as C>::D);",
        "struct S<'a>(&'a mut u8, &&u8, &'a &'b mut &u8, &mut dyn Tr, &&&mut u8);",
        "struct S(*const u8, *mut *const u8);",
        "struct S([u8], [u8; 4], [[u8; N * 2]; { M }], [u8; size_of::<u64>()]);",
        "struct S([u8; <T as Tr>::N], [u8; if A { 1 } else { 2 }], [u8; |a, b| a]);",
        "struct S((), (u8,), (u8, u16), (u8, u16,), ((u8)));",
        "struct S(fn(), fn(u8) -> u8, unsafe fn(), extern \"C\" fn(a: u8, _: i32, ...) -> i32, "
        "unsafe extern \"C\" fn(#[a] x: u8), for<'a> fn(&'a u8) -> &'a u8, extern fn());",
        "struct S(Box<dyn Tr + Send + 'static>, Box<dyn for<'a> Fn(&'a u8) + Send>, "
        "&'a (dyn Tr + Send), Box<dyn (Tr) + Send>, Box<dyn ::core::any::Any>);",
        "struct S(Box<Tr + Send>, Box<Fn(u8) -> u8 + Send>, &'a (Tr + 'a), Box<dyn>, dyn::X);",
        "struct S(impl Tr + Send, impl use<'a> + Tr, impl Fn() -> u8);",
        "struct S(!, _, fn() -> !);",
        "struct S(m!(u8), m![u8], m!{u8}, a::m!(x));",
        "struct S(Box<dyn Fn(u8) -> Box<dyn Fn() -> u8 + Send> + Sync>);",
        "struct S(r#type, r#fn::X);",
        // A named C-variadic parameter; a trait object whose first bound is a
        // lifetime (the 2015 and 2018 editions' form without `dyn`).
        "struct N(unsafe extern \"C\" fn(u8, args: ...), extern \"C\" fn(#[a] rest: ...));",
        "struct B<'a>(Box<'static + Send>, Vec<'a + Tr<'a + Send> + Sync, 'a>, ('a + Send));",
    });
}

TEST(ParseItem, AcceptsFieldAndVariantForms) {
    // `unsafe` before a field's type has two readings: in `unsafe fn()` it is part of the type, in
    // `unsafe u8` it marks the field. A discriminant may follow a variant with fields, as in
    // `E(u8) = 6`, where `= 6` comes after the closing parenthesis. Empty bodies are accepted for
    // each kind of item.
    expect_accepted({
        "struct S { a: u8 = 5, b: Vec<u8> = Vec::new(), unsafe c: u8, pub unsafe d: u8 }",
        "struct S(unsafe fn(), unsafe u8, unsafe extern \"C\" fn());",
        "struct S {}",
        "struct S();",
        "struct S(u8,);",
        "enum E {}",
        "enum E { A, B(u8, u16), C { a: u8 }, D = 5, E(u8) = 6, F { a: u8 } = 7, }",
        "enum r#enum { r#match }",
        "union U {}",
    });
}

TEST(ParseItem, AcceptsRealisticItems) {
    // These mix features that the other tests take one at a time. In the `callback` field the `>>`
    // after `'static` closes the inner `Box` and `Result`; the `+ 'a` after it then continues the
    // bounds of the outer `dyn Fn`, and the last `>>` closes the outer `Box` and `Option`. A
    // parser that ended the bounds at the return type would stop at that `+`.
    expect_accepted({
        R"(/// A thing.
#[derive(Debug, Clone)]
#[repr(C, packed(4))]
pub(crate) struct Wrapper<'a, T: ?Sized + 'a, const N: usize = 4>
where
    T: Iterator<Item = &'a u8> + Send,
    for<'b> &'b T: IntoIterator,
{
    /// Field docs.
    #[serde(default, rename = "x")]
    pub inner: &'a T,
    data: [u8; N * core::mem::size_of::<u64>()],
    callback: Option<Box<dyn Fn(&mut Self) -> Result<(), Box<dyn Error + Send + 'static>> + 'a>>,
    _marker: ::core::marker::PhantomData<fn() -> *const T>,
})",
        R"(#[repr(u8)]
#[non_exhaustive]
pub enum Op<T = ()> {
    /** Adds. */
    Add = b'+',
    Sub = b'-' as u8,
    Shifted = 1 << 3,
    Max = u8::MAX - 1,
    Computed = { const X: u8 = 3; X },
    Cond = if cfg!(feature = "x") { 1 } else { 2 },
    #[cfg(test)]
    Tuple(#[serde(skip)] T, Vec<Vec<T>>),
    Named { a: T, #[doc(hidden)] pub(super) b: [T; 2] },
})",
        R"(#[repr(C)]
pub union Bits<T: Copy> where T: Default {
    pub value: T,
    bytes: [u8; 8],
})",
    });
}

// A condition cannot contain a bare struct literal: in `if x == S {} else {}` the first braces are
// the body, while the parentheses in `match (S { a: 1 }).a` permit the literal again.
TEST(ParseItem, AcceptsDiscriminantExpressions) {
    std::vector<std::string> sources;
    // Close neighbours in this list need different readings. `&raw const x` is a raw borrow, but
    // `&raw` borrows something called `raw`. `x.0.1` is two field accesses, though `0.1` looks
    // like a number. `a < -b` is a comparison and must not open generic arguments, and the
    // parentheses in `(a < b) > c` keep it from being a chained comparison. `return`, `break`,
    // `a..` and `..` must all work with nothing after them.
    for (const char* e : {
             "1", "-1", "1 + 2 * 3 - 4 / 5 % 6", "1 << 2 >> 3", "!0", "(1 << 4) | 2 & 3 ^ 4",
             "u8::MAX as isize", "X as u8 as i64", "x as *const u8 as usize", "x as Vec<u8>",
             "x as &dyn Tr", "1u8 as char", "'c' as u8", "b'a'", "1.5e3f64 as u8",
             "<u8 as Tr>::C", "<T>::C", "<T>::f::<u8>()", "f::<u8, u16>()", "a::b::<C, D>::e",
             "::a::b", "Self::X", "x.0", "x.0.1", "x.f().g::<u8>()?", "x.await", "a[1][2]",
             "[1, 2][0]", "[0; 4].len()", "[]", "[1, 2,]", "(1, 2).0", "(1,)", "(1)", "()",
             "{ 1 }", "unsafe { 1 }", "const { 1 }", "{ a } + 1",
             "if a { 1 } else if b { 2 } else { 3 }", "if let Some(x) = y && z { 1 } else { 2 }",
             "if x == S {} else {}", "if let A | B = x {} else {}", "match x { _ => 1, }",
             "match (S { a: 1 }).a { _ => 1 }",
             "loop { break 1 }", "'a: loop { break 'a 1 }", "'a: { 1 }", "'a: while x {}",
             "while x {}", "while let Some(x) = it.next() {}", "for i in 0..10 {}",
             "for (a, b) in x.iter() {}", "for _ in 0.. {}", "|a, b| a + b",
             "|a: u8, (b, c): (u8, u8)| -> u8 { a }", "|&x, [a, .., b], S { .. }, T(y, ..)| x",
             "|x @ 1..=5, ref mut y, -1..0| 2", "move || 1", "async move {}", "async {}",
             "async || 1", "async move |x| x", "for<'a> |x: &'a u8| x",
             "S { a: 1, ..Default::default() }.a",
             "m!(1, 2)", "m![a; 3]", "m! {}", "a..b", "a..", "..b", "..", "a..=b", "..=b",
             "a = b = c", "a += 1", "a <<= 1", "x == y", "x != y", "a && b || c", "x <= y",
             "&x", "&&x", "&mut x", "&raw const x", "&raw mut x", "&raw", "*x", "x?", "-x.f()",
             "return", "return 1", "break", "continue 'a", "#[a] 1", "_", "true", "false",
             "a < -b", "(a < b) > c", "async", "x.r#fn", "$(1 + 2) * 3", "-$(1)",
         })
        sources.push_back(enum_with(e));
    // Each entry is wrapped in its enum before the call, so a failure message shows the complete
    // source and can be replayed as it stands.
    expect_accepted(sources);
}

// Strict and reserved keywords cannot name an item unless raw; the words
// that are keywords only in some places or editions can.
TEST(ParseItem, KeywordsAndNames) {
    // The loop variable is a std::string and not a `const char*`, because the sources and messages
    // below are built with `+`, which cannot join two literals.
    for (std::string keyword :
         {"as",   "break",  "const", "continue", "crate",    "else",   "enum",   "extern",
          "false", "fn",    "for",   "if",       "impl",     "in",     "let",    "loop",
          "match", "mod",   "move",  "mut",      "pub",      "ref",    "return", "self",
          "Self",  "static", "struct", "super",  "trait",    "true",   "type",   "unsafe",
          "use",   "where", "while", "abstract", "become",   "box",    "do",     "final",
          "macro", "override", "priv", "typeof", "unsized",  "virtual", "yield"}) {
        ParsedSource parsed("struct " + keyword + ";");
        // The parse has to fail for this to match, and the message must both call the word a
        // keyword and quote it. For `fn` that is: expected identifier, found keyword `fn`.
        EXPECT_EQ(parsed.message(), "expected identifier, found keyword `" + keyword + "`");
        // Rust permits no `r#` form for these four path keywords, so the second half of the loop
        // does not apply to them.
        if (keyword == "self" || keyword == "Self" || keyword == "super" || keyword == "crate")
            continue;  // no raw form
        ParsedSource raw("struct r#" + keyword + ";");
        ASSERT_TRUE(raw.ok()) << keyword << ": " << raw.message();
        // The `r#` prefix stays in the text of the name. Code that compares names has to allow for
        // `r#fn`, not just `fn`.
        EXPECT_EQ(raw.text(raw.item().name), "r#" + keyword);
    }
    for (std::string name : {"async", "await", "dyn", "try", "gen", "union", "raw", "safe",
                             "auto", "default", "macro_rules"}) {
        // The word stands both as the item's name and as its field type, as in `struct dyn(dyn);`.
        // The second place is the harder one, since `dyn` could start a trait object there and
        // must fall back to a plain path before `)`.
        ParsedSource parsed("struct " + name + "(" + name + ");");
        ASSERT_TRUE(parsed.ok()) << name << ": " << parsed.message();
        EXPECT_EQ(parsed.text(parsed.item().name), name);
    }
}

TEST(ParseItem, ReadsTheItemsPieces) {
    ParsedSource parsed(
        "#[repr(u8)] pub enum Color<T> where T: Copy { Red, Green(u8, T) = 5, Blue { b: u8 } }");
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    const Item& item = parsed.item();
    EXPECT_EQ(item.kind, DataKind::Enum);
    EXPECT_EQ(parsed.text(item.name), "Color");
    ASSERT_EQ(item.variants.size(), 3u);
    EXPECT_EQ(parsed.text(item.variants[0].name), "Red");
    EXPECT_EQ(item.variants[0].fields.kind, FieldsKind::Unit);
    EXPECT_EQ(item.variants[1].fields.kind, FieldsKind::Unnamed);
    // Stops the test before index 1 is read from a range that may be shorter.
    ASSERT_EQ(item.variants[1].fields.count, 2u);
    // The index counts within the variant's own fields, not within the shared storage. Index 1 of
    // `Green` is therefore `T`, and index 0 of `Blue` below is its field `b`, whatever the earlier
    // variants hold.
    EXPECT_EQ(parsed.text(item.field(item.variants[1].fields, 1).type), "T");
    EXPECT_EQ(item.variants[2].fields.kind, FieldsKind::Named);
    ASSERT_EQ(item.variants[2].fields.count, 1u);
    const Field& b = item.field(item.variants[2].fields, 0);
    // A field's name is dereferenced, which is sound only for named fields; the kind is checked as
    // Named just above.
    EXPECT_EQ(parsed.text(*b.name), "b");
    EXPECT_EQ(parsed.text(b.type), "u8");
    // One storage array serves all the variants: none from `Red`, two from `Green` and one from
    // `Blue` make three.
    EXPECT_EQ(item.fields_storage.size(), 3u);
}

TEST(ParseItem, ReadsStructAndUnionShapes) {
    // Expected values for one source, given in declaration order. `fields` and `count` describe
    // the fields of the item itself, not those of its variants.
    struct Case {
        const char* source;
        DataKind kind;
        FieldsKind fields;
        uint32_t count;
    };
    // `S;`, `S()` and `S {}` all have a count of 0, and only the kind tells them apart. A trailing
    // comma adds no field, so `(u8, u16,)` counts 2. An enum reports Unit and 0 for the item
    // itself, because its fields belong to the variants.
    for (const Case& c : std::vector<Case>{
             {"struct S;", DataKind::Struct, FieldsKind::Unit, 0},
             {"struct S<T> where T: Copy;", DataKind::Struct, FieldsKind::Unit, 0},
             {"struct S();", DataKind::Struct, FieldsKind::Unnamed, 0},
             {"struct S(u8, u16,);", DataKind::Struct, FieldsKind::Unnamed, 2},
             {"struct S {}", DataKind::Struct, FieldsKind::Named, 0},
             {"struct S { a: u8, b: u8 }", DataKind::Struct, FieldsKind::Named, 2},
             {"union U { a: u8, b: f32 }", DataKind::Union, FieldsKind::Named, 2},
             {"enum E { A }", DataKind::Enum, FieldsKind::Unit, 0},
         }) {
        ParsedSource parsed(c.source);
        ASSERT_TRUE(parsed.ok()) << c.source << ": " << parsed.message();
        EXPECT_EQ(parsed.item().kind, c.kind) << c.source;
        EXPECT_EQ(parsed.item().fields.kind, c.fields) << c.source;
        EXPECT_EQ(parsed.item().fields.count, c.count) << c.source;
    }
}

// The type of a newtype's field is exactly its type's records, without the
// field's attributes, visibility or `unsafe`.
TEST(ParseItem, NewtypeFieldTypeRange) {
    struct Case {
        const char* source;
        const char* type;
    };
    // The pairs show where the type begins. `pub (u8, u16)` keeps the group as a tuple type, while
    // `pub(crate) u8` drops it as a restriction. `unsafe fn(u8) -> u8` keeps the word and `unsafe
    // u8` loses it. A fragment in the visibility's place is skipped even when it is empty or
    // nested, but one that is the type, such as `$(u8)`, stays in the range with its group.
    for (const Case& c : std::vector<Case>{
             {"struct W(f64);", "f64"},
             {"struct W(pub Vec<u8>);", "Vec<u8>"},
             {"struct W(#[a] pub(crate) &'a mut [u8; 4]);", "&'a mut [u8; 4]"},
             {"struct W(pub (u8, u16));", "(u8, u16)"},
             {"struct W(pub(crate) u8);", "u8"},
             {"struct W(pub(in crate::m) u8);", "u8"},
             {"struct W(unsafe fn(u8) -> u8);", "unsafe fn(u8) -> u8"},
             {"struct W(unsafe u8);", "u8"},
             {"struct W(Vec<Vec<u8>>);", "Vec<Vec<u8>>"},
             {"struct W(Box<dyn Fn(u8) -> u8 + Send>);", "Box<dyn Fn(u8) -> u8 + Send>"},
             {"struct W(<T as Tr>::X);", "<T as Tr>::X"},
             {"struct W<T>(T) where T: Copy;", "T"},
             {"struct W(dyn Tr + Send);", "dyn Tr + Send"},
             {"struct W(&&u8);", "&&u8"},
             {"struct W($(u8));", "$(u8)"},
             {"struct W($(pub) $(Vec<u8>));", "$(Vec<u8>)"},
             {"struct W($() u8);", "u8"},
             {"struct W($($(pub(crate))) &'a u8);", "&'a u8"},
             {"struct W(&$(u8));", "&$(u8)"},
         }) {
        ParsedSource parsed(c.source);
        ASSERT_TRUE(parsed.ok()) << c.source << ": " << parsed.message();
        const Item& item = parsed.item();
        ASSERT_EQ(item.fields.kind, FieldsKind::Unnamed) << c.source;
        ASSERT_EQ(item.fields.count, 1u) << c.source;
        // The expected type also goes through tokens_of, which gives it the form that text()
        // returns for a range of several tokens. Single words, such as names, are compared
        // directly.
        EXPECT_EQ(parsed.text(item.field(item.fields, 0).type), tokens_of(c.type)) << c.source;
    }
}

TEST(ParseItem, NamedFieldNamesAndTypesSkipDefaultsAndFragments) {
    // The first field's type must stop before `= vec![1]`, and its default must end at the comma
    // outside the brackets. In the second field, `$(pub(crate))` is skipped as a visibility but
    // `$(T)` is kept as the type. Finding `z` in third place shows that both earlier fields ended
    // where they should.
    ParsedSource parsed(
        "struct S { #[a] pub unsafe x: Vec<u8> = vec![1], $(pub(crate)) y: $(T), z: u8 }");
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    const Item& item = parsed.item();
    ASSERT_EQ(item.fields.count, 3u);
    EXPECT_EQ(parsed.text(*item.field(item.fields, 0).name), "x");
    EXPECT_EQ(parsed.text(item.field(item.fields, 0).type), tokens_of("Vec<u8>"));
    EXPECT_EQ(parsed.text(*item.field(item.fields, 1).name), "y");
    EXPECT_EQ(parsed.text(item.field(item.fields, 1).type), tokens_of("$(T)"));
    EXPECT_EQ(parsed.text(*item.field(item.fields, 2).name), "z");
}

// Each discriminant ends at its own top-level comma; commas inside
// turbofish, qualified paths, closure parameters and groups do not end it.
TEST(ParseItem, DiscriminantsEndAtTheirTopLevelComma) {
    // Were the comma in `f::<u8, u16>()` taken as the end of `A`, `u16` would be read as a variant
    // name and the `>` after it would fail. In `C`, the comma between the closure parameters would
    // likewise make `b` a variant. `J` has no discriminant and shows that `I` stopped after its
    // struct literal and field access.
    ParsedSource parsed(
        "enum E { A = f::<u8, u16>(), B = <HashMap<K, V> as Tr>::X, C = |a, b| a + b, "
        "D = (1, 2).0, E = [1, 2][0], F = m!(1, 2), G = x as Vec<(u8, u16)>, "
        "H = if a { 1 } else { 2 }, I = S { a: 1, b: 2 }.a, J }");
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    // Joining the names checks their number, order and spelling in one comparison; a missing or
    // additional variant changes the string.
    std::string names;
    for (const Variant& v : parsed.item().variants) names += parsed.text(v.name);
    EXPECT_EQ(names, "ABCDEFGHIJ");
}

TEST(ParseItem, AttributeFormsPathsAndValues) {
    // `unsafe(...)` is looked through, so the path is `export_name` and not `unsafe`. A fragment
    // around the whole content is opened, even when nested as in `$($(serde(default)))`, and the
    // path and value come from inside it. A fragment that covers just the path or the value stays
    // in that range, which gives `$(a::b)` and `$("z")`.
    ParsedSource parsed(
        "/// Docs.\n"
        "#[repr(u8)] #[vexa_traits = \"other\"] #[a::b] #[unsafe(export_name = \"x\")] "
        "#[$(vexa_traits = \"y\")] #[doc = $(\"z\")] #[$($(serde(default)))] #[cfg_attr(a, b)] "
        "#[a = 1 + 2] #[$(a::b) = 5] struct S(#[field] u8);");
    ASSERT_TRUE(parsed.ok()) << parsed.message();
    // One row per attribute, in source order, with the doc comment first. For the List form, the
    // value includes its delimiters, as in `(u8)`.
    struct Expected {
        const char* path;
        AttributeForm form;
        const char* value;
    };
    std::vector<Expected> expected{
        {"doc", AttributeForm::NameValue, "r\" Docs.\""},
        {"repr", AttributeForm::List, "(u8)"},
        {"vexa_traits", AttributeForm::NameValue, "\"other\""},
        {"a::b", AttributeForm::Path, ""},
        {"export_name", AttributeForm::NameValue, "\"x\""},
        {"vexa_traits", AttributeForm::NameValue, "\"y\""},
        {"doc", AttributeForm::NameValue, "$(\"z\")"},
        {"serde", AttributeForm::List, "(default)"},
        {"cfg_attr", AttributeForm::List, "(a, b)"},
        {"a", AttributeForm::NameValue, "1 + 2"},
        {"$(a::b)", AttributeForm::NameValue, "5"},
    };
    const Array<Attribute>& attributes = parsed.item().attributes;
    // The loop indexes both lists with one counter, so unequal lengths must stop the test here.
    ASSERT_EQ(attributes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Attribute& a = attributes[i];
        EXPECT_EQ(parsed.text(a.path), tokens_of(expected[i].path)) << i;
        EXPECT_EQ(a.form, expected[i].form) << i;
        EXPECT_EQ(parsed.text(a.value), tokens_of(expected[i].value)) << i;
        // This holds for the doc comment at index 0 too: it also has a `#` token and a bracket
        // group, though its source shows neither. Code that walks attributes needs no special case
        // for it.
        EXPECT_TRUE(parsed.input().is_punct(a.pound, '#')) << i;
        EXPECT_TRUE(parsed.input().is_open(a.brackets, Delimiter::Bracket)) << i;
    }
    // Index 1 is `repr`, since the doc comment takes index 0. From the `#` to the bracket that
    // closes the group, the span covers the attribute's complete source text.
    TokenIndex repr_close = parsed.input().close_of(attributes[1].brackets);
    EXPECT_EQ(parsed.source_span(attributes[1].pound, repr_close), "#[repr(u8)]");
}

TEST(ParseItem, MacroFragmentsStandForWholePieces) {
    // A fragment may hold the whole item, even two groups deep. `$() struct S;` has an empty one,
    // because a `$vis` fragment in macro_rules can match nothing. In `$(x).f()` the group is an
    // operand that can take a method call.
    expect_accepted({
        "$(struct S;)",
        "$($(#[a] enum E { A }))",
        "$(pub) struct S;",
        "$() struct S;",
        "struct S { $(pub(crate)) a: $(Vec<u8>), b: [u8; $(N)] }",
        "struct S<T: $(Tr) + Send, const N: usize = $(3)>(Vec<$(T)>, $(Box<u8>), <$(T) as Tr>::X);",
        "enum E { $(pub) A = $(1 + 2), B = $(x).f(), C = $(-1) }",
        "struct S(u8) where $(T): Copy;",
    });
}

// Every position that macro_rules can fill from a fragment, `$(...)` here
// standing for its invisible group.
TEST(ParseItem, MacroFragmentsInEveryPosition) {
    // Wherever the grammar demands a particular token, the parser has to look for it inside the
    // group as well. After `else`, `unsafe`, `const`, `loop` or `async move` that token is a `{`,
    // so `$({ 2 })` must pass as the block; after `&` or in `for<>` it may be a lifetime. The
    // group can also be one piece of a larger form: in `-$(4)` the sign stands outside, and in
    // `$(m)!(x)` the path comes from the fragment but the call does not.
    expect_accepted({
        // `$path`: after `as`, as a bound, before `+`, `!(..)` (a type),
        // `(..)` (a call, a pattern) and `{..}` (a pattern)
        "struct S(<f64 as $(Tr)>::Assoc, <$(T) as $($(a::Tr<u8>))>::X, Box<$(Tr) + Send>, $(m)!(x));",
        "struct S<T: ?$(Sized) + $(Tr) + for<'a> $(Fn)>(T) where T: $(Tr), $(T): $(Tr) + 'static;",
        "enum E { C = <$(T) as $(Tr)>::N, D = $(f)(1) }",
        "enum E { A = if let $(Some)(x) = $(y) { x } else { 0 }, B = (|$(P) { x, .. }: $(P)| x)(p) }",
        // `$lifetime`: as a parameter, bound, argument, after `&`, in `for<>`
        // and `use<>`, as a label
        "struct S<$('a), $('b): $('a) + 'c, T: $('a)>(&$('a) T, &$('b) mut u8) where T: $('a), $('a): $('b);",
        "struct S<'a>(Vec<$('a)>, Box<$('a) + Send>, Box<dyn Tr + $('a)>, for<$('a)> fn(&$('a) u8));",
        "struct S(Box<dyn for<$('a)> Fn(&$('a) u8) + use<$('a), T>>, Tr<$('a), Item = &$('a) u8>);",
        "enum E { A = $('l): loop { break $('l) 1; }, B = $('m): { 2 }, C = 'n: loop { continue $('n) } }",
        "struct S<'a>(Box<$($('a)) + Send>);",
        // `$block`: wherever a block stands
        "enum E { A = if $(c) $({ 1 }) else $({ 2 }), B = unsafe $({ 3 }), C = const $({ 4 }) }",
        "enum E { A = loop $({ break 1; }), B = (|| -> u8 $({ 2 }))(), C = async move $({ 3 }) }",
        "enum E { A = while $(c) $({}) }",
        "struct S([u8; $({ 1 })], T<$({ 2 })>);",
        // `$literal`, `$expr`, `$ty`, `$pat`
        "struct S(extern $(\"C\") fn($(x): u8, $(_): u8, $(rest): ...), T<$(3), -$(4)>, [u8; $(N) * $(2)]);",
        "struct S(<$(T)>::X, fn($(u8), $(Vec<u8>)));",
        "struct S<T = $(u8), const N: usize = $(3)>(Vec<$(T)>, fn($(u8)) -> $(u8));",
        "enum E { A = match $(x) { _ => 1 }, B = for $(x) in $(0..3) {}, C = $(1)..=$(2) }",
        "enum E { A = if let $(Some(_)) | $(None) = $(o) { 1 } else { 2 } }",
        // `$vis` and `$meta`, and `$path` in visibilities and attributes
        "#[$(path::attr)(a)] #[$(doc) = $(\"x\")] #[unsafe($(no_mangle))] pub(in $(crate::a)) struct S;",
    });
}

// Rows are filled in declaration order. Message and span are both plain strings, so swapping them
// compiles and shows up only as a failed comparison.
struct Rejected {
    const char* source;
    const char* message;
    const char* span;  // the source text under the message's span
};

// Requires the source to lex first, so that the error comes from the parser. The message and the
// span are then compared in full: a right message at the wrong token fails, and so does any change
// in wording. When the input ends too early the span is the last token, so `struct S(u8)` reports
// `)`.
void expect_rejected(const std::vector<Rejected>& cases) {
    for (const Rejected& c : cases) {
        ParsedSource parsed(c.source);
        ASSERT_TRUE(parsed.lexed()) << c.source << ": " << parsed.lex_error();
        EXPECT_FALSE(parsed.ok()) << c.source;
        EXPECT_EQ(parsed.message(), c.message) << c.source;
        EXPECT_EQ(parsed.error_span(), c.span) << c.source;
    }
}

TEST(ParseItem, RejectsWhatIsNoStructEnumOrUnion) {
    // Attributes and visibility are read before the item's keyword is looked for, so `pub(crate)
    // trait T {}` complains about `trait` and not about `pub`. Leftover text is reported as a
    // whole: in `struct S; struct T;` the span is all of `struct T;`. An inner attribute is
    // likewise marked from its `#` to its closing bracket.
    expect_rejected({
        {"", "expected `struct`, `enum` or `union`, found end of input", ""},
        {"fn f() {}", "expected `struct`, `enum` or `union`, found keyword `fn`", "fn"},
        {"pub(crate) trait T {}", "expected `struct`, `enum` or `union`, found keyword `trait`",
         "trait"},
        {"#[a]", "expected `struct`, `enum` or `union`, found end of input", "]"},
        {"struct;", "expected identifier, found `;`", ";"},
        {"struct fn;", "expected identifier, found keyword `fn`", "fn"},
        {"union;", "expected identifier, found `;`", ";"},
        {"enum _ {}", "expected identifier, found `_`", "_"},
        {"struct S; extra", "unexpected token after the item", "extra"},
        {"struct S; struct T;", "unexpected token after the item", "struct T;"},
        {"struct S(u8);;", "unexpected token after the item", ";"},
        {"enum E {} ;", "unexpected token after the item", ";"},
        {"#![inner] struct S;", "an inner attribute is not permitted in this context", "#![inner]"},
        {"struct S { #![inner] a: u8 }", "an inner attribute is not permitted in this context",
         "#![inner]"},
    });
}

TEST(ParseItem, RejectsMalformedBodies) {
    // The expected tokens shrink as the item advances. After `struct S` the list is `where`, `{`,
    // `(` or `;`; after a where clause it is `{` or `;`; and after a tuple body with its where
    // clause only `;` is left. In `pub(foo) a: u8` the group is no valid restriction, so `pub`
    // stands alone and the group sits where the name belongs: the message quotes `(` but the span
    // covers `(foo)`.
    expect_rejected({
        {"struct S(u8) extra", "expected `where` or `;`, found `extra`", "extra"},
        {"struct S(u8)", "expected `where` or `;`, found end of input", ")"},
        {"struct S<T>(T) where T: Copy", "expected `;`, found end of input", "Copy"},
        {"struct S = 5;", "expected `where`, `{`, `(` or `;`, found `=`", "="},
        {"struct S<T> where T: Copy = 5;", "expected `{` or `;`, found `=`", "="},
        {"union U;", "expected `where` or `{`, found `;`", ";"},
        {"enum E;", "expected `where` or `{`, found `;`", ";"},
        {"struct S(u8 u16);", "expected `,` or `)`, found `u16`", "u16"},
        {"struct S { a u8 }", "expected `:`, found `u8`", "u8"},
        {"struct S { a:: u8 }", "expected `:`, found `::`", "::"},
        {"struct S { a: u8,, }", "expected identifier, found `,`", ","},
        {"struct S { a: u8 b: u8 }", "expected `,` or `}`, found `b`", "b"},
        {"struct S { pub(foo) a: u8 }", "expected identifier, found `(`", "(foo)"},
        {"enum E { A B }", "expected `,` or `}`, found `B`", "B"},
        {"enum E { A = }", "expected expression, found `}`", "}"},
        {"enum E { A(u8) = , B }", "expected expression, found `,`", ","},
        {"enum E { /// doc\n}", "expected identifier, found `}`", "}"},
        {"struct S { a: u8 = }", "expected expression, found `}`", "}"},
    });
}

TEST(ParseItem, RejectsMalformedTypes) {
    // Before `=` or `:` in generic arguments only a plain name, with or without its own arguments,
    // makes a binding or constraint. `&A`, `(A)`, `A + 'a`, `a::A` and `<A>::B` are read as
    // finished types, so the sign after them is unexpected. `&dyn A + B` fails for a similar
    // reason: the reference takes one bound, and more need parentheses, as in `&'a (dyn Tr +
    // Send)`. After a minus sign, a generic argument must be a literal.
    expect_rejected({
        {"struct S(=);", "expected type, found `=`", "="},
        {"struct S { a: }", "expected type, found `}`", "}"},
        {"struct S(*u8);", "expected `const` or `mut`, found `u8`", "u8"},
        {"struct S(&'a);", "expected type, found `)`", ")"},
        {"struct S(Vec<u8);", "expected `,` or `>`, found `)`", ")"},
        {"struct S([u8; 3 4]);", "expected `]`, found `4`", "4"},
        {"struct S([u8 4]);", "expected `;` or `]`, found `4`", "4"},
        {"struct S((u8 u16));", "expected `,` or `)`, found `u16`", "u16"},
        {"struct S(fn(u8) -> );", "expected type, found `)`", ")"},
        {"struct S(extern \"C\" u8);", "expected `fn`, found `u8`", "u8"},
        {"struct S(impl);", "expected trait bound, found `)`", ")"},
        {"struct S(<T as Tr>);", "expected `::`, found `)`", ")"},
        {"struct S(<T Tr>::X);", "expected `as` or `>`, found `Tr`", "Tr"},
        {"struct S(a::);", "expected identifier, found `)`", ")"},
        {"struct S(struct);", "expected type, found keyword `struct`", "struct"},
        {"struct S(Vec<-x>);", "expected literal, found `x`", "x"},
        {"struct S(Tr<&A = u8>);", "expected `,` or `>`, found `=`", "="},
        {"struct S(Tr<(A) = u8>);", "expected `,` or `>`, found `=`", "="},
        {"struct S(Tr<A + 'a = u8>);", "expected `,` or `>`, found `=`", "="},
        {"struct S(Tr<a::A = u8>);", "expected `,` or `>`, found `=`", "="},
        {"struct S(Tr<<A>::B: Copy>);", "expected `,` or `>`, found `:`", ":"},
        {"struct S(&dyn A + B);", "expected `,` or `)`, found `+`", "+"},
    });
}

TEST(ParseItem, RejectsMalformedGenerics) {
    // The accepted starts depend on the place: a parameter list names lifetime, `const` or
    // identifier, while a const default names a literal, a block or a path. For `T: ('a)` the span
    // is the lifetime alone, without the parentheses that make it wrong.
    expect_rejected({
        {"struct S<T,,>;", "expected lifetime, `const` or identifier, found `,`", ","},
        {"struct S<T;", "expected `,` or `>`, found `;`", ";"},
        {"struct S<T: ('a)>(T);", "a lifetime bound cannot be parenthesized", "'a"},
        {"struct S<const N>;", "expected `:`, found `>`", ">"},
        {"struct S<const N: usize = +>;", "expected a literal, a block or a path, found `+`", "+"},
        {"struct S<T> where T Copy;", "expected `:`, found `Copy`", "Copy"},
        {"struct S<T> where 'a 'b;", "expected `:`, found lifetime `'b`", "'b"},
        {"struct S<T: use<'a, +>>(T);", "expected lifetime or generic parameter, found `+`", "+"},
    });
}

TEST(ParseItem, RejectsMalformedAttributes) {
    // Running out of tokens inside a fragment is reported as the end of the fragment, not as the
    // `]` outside it: `#[$(a =)]` marks the group's own `)`. In `#[$(a) b]` the group is only the
    // path, so the error at `b` is the same as for `#[a b]`. After a complete argument list or an
    // `unsafe(...)` group, nothing but `]` may follow.
    expect_rejected({
        {"#[a b] struct S;", "expected `=`, `(`, `[`, `{` or `]`, found `b`", "b"},
        {"#[] struct S;", "expected identifier, found `]`", "]"},
        {"# struct S;", "expected `[`, found keyword `struct`", "struct"},
        {"#[a = 1 2] struct S;", "expected `]`, found `2`", "2"},
        {"#[a(b) c] struct S;", "expected `]`, found `c`", "c"},
        {"#[a::] struct S;", "expected identifier, found `]`", "]"},
        {"#[$(a =)] struct S;", "expected expression, found end of the macro fragment", ")"},
        {"#[$(a) b] struct S;", "expected `=`, `(`, `[`, `{` or `]`, found `b`", "b"},
        {"#[unsafe(a) b] struct S;", "expected `]`, found `b`", "b"},
    });
}

TEST(ParseItem, RejectsMalformedExpressions) {
    // A chained comparison is marked from the first operator to the second, so `1 < 2 < 3` gives
    // `< 2 <` without the outer operands. In `if S { a: 1 } {}` the first braces are taken as the
    // body of the `if`, and the error comes at the `{}` after them. Ranges do not chain either:
    // `a..b..c` ends after `b`, and the second `..` is met where `,` or `}` belongs.
    expect_rejected({
        {"enum E { A = 1 < 2 < 3 }", "comparison operators cannot be chained", "< 2 <"},
        {"enum E { A = a == b != c }", "comparison operators cannot be chained", "== b !="},
        {"enum E { A = 1 + }", "expected expression, found `}`", "}"},
        {"enum E { A = let x = 1 }", "expected expression, found keyword `let`", "let"},
        {"enum E { A = if x { 1 } else 2 }", "expected `{`, found `2`", "2"},
        {"enum E { A = if S { a: 1 } {} }", "expected `,` or `}`, found `{`", "{}"},
        {"enum E { A = match x }", "expected `{`, found `}`", "}"},
        {"enum E { A = S::<u8 }", "expected `,` or `>`, found `}`", "}"},
        {"enum E { A = |x| }", "expected expression, found `}`", "}"},
        {"enum E { A = x. }", "expected field or method name, found `}`", "}"},
        {"enum E { A = x.\"a\" }", "expected field name, found `\"a\"`", "\"a\""},
        {"enum E { A = (1 2) }", "expected `,` or `)`, found `2`", "2"},
        {"enum E { A = [1; 2, 3] }", "expected `]`, found `,`", ","},
        {"enum E { A = f(1 2) }", "expected `,` or `)`, found `2`", "2"},
        {"enum E { A = 'a: x }", "expected `loop`, `while`, `for` or `{`, found `x`", "x"},
        {"enum E { A = for x 0..1 {} }", "expected `in`, found `0`", "0"},
        {"enum E { A = |x y| 1 }", "expected `,` or `|`, found `y`", "y"},
        {"enum E { A = ..= }", "expected expression, found `}`", "}"},
        {"enum E { A = x => 1 }", "expected `,` or `}`, found `=>`", "=>"},
        {"enum E { A = a..b..c }", "expected `,` or `}`, found `..`", ".."},
        {"enum E { A = ..b..c }", "expected `,` or `}`, found `..`", ".."},
        {"enum E { A = 1 as }", "expected type, found `}`", "}"},
        {"enum E { A = fn }", "expected expression, found keyword `fn`", "fn"},
        {"enum E { A = |(a b)| 1 }", "expected `,` or `)`, found `b`", "b"},
    });
}

}  // namespace
}  // namespace vexa
