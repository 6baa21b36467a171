//! Items the compiler takes as they are written or as macro_rules builds
//! them: identifiers by this compiler's Unicode, the helper attribute in
//! every form its path arrives in, macro fragments in every position of the
//! grammar, and corners of the grammar itself.
#![deny(warnings, rust_2018_idioms, unused_qualifications, trivial_numeric_casts)]
#![allow(uncommon_codepoints)]

use vexa_derive::Zero;
use vexa_traits as Ᲊ; // U+1C89, a letter since Unicode 16.0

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

#[test]
fn an_identifier_of_this_compilers_unicode_names_the_trait_library() {
    assert_eq!(<Tje as Ᲊ::Zero>::zero(), Tje(0.0));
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
