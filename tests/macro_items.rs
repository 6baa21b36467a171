//! Items the compiler takes as they are written or as macro_rules builds
//! them: identifiers by this compiler's Unicode, the helper attribute in
//! every form its path arrives in, macro fragments in every position of the
//! grammar, and corners of the grammar itself.
#![deny(warnings, rust_2018_idioms, unused_qualifications, trivial_numeric_casts)]
#![allow(uncommon_codepoints)]

use std::marker::PhantomData;
use vexa_derive::{Float, FromPrimitive, One, Signed, ToPrimitive, Unsigned, Vexa, VexaCast, VexaOps, Zero};
use vexa_traits as Ᲊ; // U+1C89, a letter since Unicode 16.0
use vexa_traits as a・; // U+30FB continues an identifier since Unicode 15.1

/// A stand-in for the trait library, found only through the helper
/// attribute: what derives from it proves that the attribute was read.
mod marked {
    pub trait Zero: Sized {
        fn zero() -> Self;
        fn is_zero(&self) -> bool;
    }
    impl Zero for f64 {
        fn zero() -> f64 {
            42.0
        }
        fn is_zero(&self) -> bool {
            *self == 42.0
        }
    }
}

#[derive(Zero, Debug, PartialEq)]
#[vexa_traits = "\u{1c89}"]
struct Tje(f64);

#[derive(Zero, Debug, PartialEq)]
#[vexa_traits = "a\u{30fb}"]
struct Dotted(f64);

#[test]
fn an_identifier_of_this_compilers_unicode_names_the_trait_library() {
    assert_eq!(<Tje as Ᲊ::Zero>::zero(), Tje(0.0));
    assert_eq!(<Dotted as a・::Zero>::zero(), Dotted(0.0));
}

macro_rules! helper_as_path {
    ($path:path, $name:ident) => {
        #[derive(Zero, Debug, PartialEq)]
        #[$path = "marked"]
        struct $name(f64);
    };
}
macro_rules! helper_as_meta {
    ($meta:meta, $name:ident) => {
        #[derive(Zero, Debug, PartialEq)]
        #[$meta]
        struct $name(f64);
    };
}
macro_rules! helper_as_path_in_meta {
    ($path:path, $name:ident) => {
        helper_as_meta!($path = "marked", $name);
    };
}
helper_as_path!(vexa_traits, ThroughPath);
helper_as_meta!(vexa_traits = "marked", ThroughMeta);
helper_as_path_in_meta!(vexa_traits, ThroughPathInMeta);

#[derive(Zero, Debug, PartialEq)]
#[r#vexa_traits = "marked"]
struct Raw(f64);

#[test]
fn the_helper_attribute_is_read_in_every_form_of_its_path() {
    use marked::Zero;
    assert_eq!(ThroughPath::zero(), ThroughPath(42.0));
    assert_eq!(ThroughMeta::zero(), ThroughMeta(42.0));
    assert_eq!(ThroughPathInMeta::zero(), ThroughPathInMeta(42.0));
    assert_eq!(Raw::zero(), Raw(42.0));
    assert!(Raw(42.0).is_zero());
}

/// Whether `T` derived `Unsigned`, the one derive that takes any item: it
/// does not compile otherwise.
fn is_unsigned<T: vexa_traits::Unsigned>(_: PhantomData<T>) -> bool {
    true
}

pub trait Same {
    type Assoc;
}
impl Same for f64 {
    type Assoc = f64;
}

macro_rules! newtype_through_fragments {
    ($name:ident, $vis:vis, $meta:meta, $inner:ty, $trait_path:path) => {
        #[derive(
            Zero, One, Vexa, VexaCast, VexaOps, Float, Signed, FromPrimitive, ToPrimitive,
            Debug, Clone, Copy, PartialEq, PartialOrd,
        )]
        #[$meta]
        $vis struct $name(<$inner as $trait_path>::Assoc);
    };
}
newtype_through_fragments!(Assoc, pub(crate), repr(transparent), f64, Same);

#[test]
fn a_newtype_of_a_qualified_path_through_fragments() {
    use vexa_traits::{Float, FromPrimitive, One};
    assert_eq!(<Assoc as Ᲊ::Zero>::zero(), Assoc(0.0));
    assert_eq!(Assoc(2.0) * Assoc::one(), Assoc(2.0));
    assert_eq!(Assoc(9.0).sqrt(), Assoc(3.0));
    assert_eq!(Assoc::from_i64(-4), Some(Assoc(-4.0)));
}

macro_rules! pointers_through_fragments {
    ($any:lifetime, $forever:lifetime, $abi:literal, $ty:ty) => {
        #[derive(Unsigned)]
        #[allow(dead_code)]
        struct Callback(for<$any> fn(&$any $ty) -> &$any $ty);
        #[derive(Unsigned)]
        #[allow(dead_code)]
        struct Erased(Box<dyn for<$any> Fn(&$any $ty) + Send + $forever>, &$forever $ty);
        #[derive(Unsigned)]
        #[allow(dead_code)]
        struct Variadic(unsafe extern $abi fn($ty, args: ...) -> $ty);
    };
}
pointers_through_fragments!('a, 'static, "C", u8);

#[test]
fn pointer_types_through_lifetime_and_literal_fragments() {
    assert!(is_unsigned(PhantomData::<Callback>));
    assert!(is_unsigned(PhantomData::<Erased>));
    assert!(is_unsigned(PhantomData::<Variadic>));
}

pub trait Valued {
    const VALUE: isize;
}
impl Valued for u8 {
    const VALUE: isize = 40;
}
const fn same(x: isize) -> isize {
    x
}

macro_rules! discriminants_through_fragments {
    ($label:lifetime, $block:block, $trait_path:path, $function:path, $variant:path,
     $pattern:pat, $expr:expr, $literal:literal) => {
        #[derive(FromPrimitive, ToPrimitive, Debug, PartialEq)]
        enum Through {
            Label = $label: loop { break $label 10; },
            Block = if true $block else { 0 },
            Const = const $block + 2,
            Qualified = <u8 as $trait_path>::VALUE,
            TupleStruct = if let $variant(x) = Some(50) { x } else { 0 },
            Call = $function(60),
            Pattern = if let $pattern = $expr { 80 } else { 0 },
            Literal = $literal,
        }
    };
}
discriminants_through_fragments!('l, { 20 }, Valued, same, Some, Some(_), Some(1), 90);

#[test]
fn discriminants_through_fragments_of_every_kind() {
    use vexa_traits::{FromPrimitive, ToPrimitive};
    let all = [
        (Through::Label, 10), (Through::Block, 20), (Through::Const, 22), (Through::Qualified, 40),
        (Through::TupleStruct, 50), (Through::Call, 60), (Through::Pattern, 80),
        (Through::Literal, 90),
    ];
    for (variant, value) in all {
        assert_eq!(variant.to_i64(), Some(value));
        assert_eq!(Through::from_i64(value), Some(variant));
    }
}
