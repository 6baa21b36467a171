//! Zero, One, Signed and Unsigned on newtypes and other items.
#![deny(warnings, rust_2018_idioms, unused_qualifications, trivial_numeric_casts)]

use vexa_derive::{One, Signed, Unsigned, Zero};
use vexa_reexport::vexa_traits as renamed_traits;
use vexa_traits::{One, Signed, Unsigned, Zero};

#[derive(Zero, One, Signed, Clone, Copy, Debug, PartialEq, PartialOrd)]
struct Meters(f64);

#[derive(Zero, One, Signed, Debug, PartialEq)]
struct Count(pub i32);

/// Reached through a re-export, so the path is named explicitly.
#[derive(Zero, One, Debug, PartialEq)]
#[vexa_traits = "renamed_traits"]
struct Renamed(u8);

#[derive(Unsigned)]
#[allow(dead_code)]
enum Kind {
    A,
    B(u8),
}

#[derive(Unsigned)]
#[allow(dead_code)]
struct Unit;

#[derive(Unsigned)]
#[allow(dead_code)]
union Bits {
    a: u32,
    b: f32,
}

#[derive(Zero, Unsigned, Debug, PartialEq)]
struct Several(u64);

#[allow(clippy::extra_unused_type_parameters)] // the bound is what is tested
fn is_unsigned<T: Unsigned>() -> bool {
    true
}

#[test]
fn zero_and_one_forward_to_the_inner_type() {
    assert_eq!(Meters::zero(), Meters(0.0));
    assert!(Meters::zero().is_zero());
    assert!(!Meters(0.5).is_zero());
    assert!(Meters(-0.0).is_zero());
    assert_eq!(Count::one(), Count(1));
    assert!(Count(1).is_one());
    assert!(!Count(2).is_one());
    assert_eq!(Renamed::zero(), Renamed(0));
    assert!(Renamed::one().is_one());
    assert!(Several::zero().is_zero());
}

#[test]
fn signed_forwards_by_reference() {
    assert_eq!(Signed::abs(&Meters(-2.5)), Meters(2.5));
    assert_eq!(Meters(1.0).abs_sub(&Meters(3.0)), Meters(0.0));
    assert_eq!(Meters(5.0).abs_sub(&Meters(3.0)), Meters(2.0));
    assert_eq!(Signed::signum(&Meters(-7.0)), Meters(-1.0));
    assert!(Count(3).is_positive() && !Count(3).is_negative());
    assert!(Count(-3).is_negative() && !Count(0).is_positive());
    assert_eq!(Signed::abs(&Count(-4)), Count(4));
    assert_eq!(Signed::signum(&Count(0)), Count(0));
}

#[test]
fn unsigned_accepts_any_item() {
    assert!(is_unsigned::<Kind>() && is_unsigned::<Unit>() && is_unsigned::<Bits>() && is_unsigned::<Several>());
}
