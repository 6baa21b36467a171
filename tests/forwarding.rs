//! VexaOps, VexaCast and Vexa on newtypes.
#![deny(warnings, rust_2018_idioms, unused_qualifications, trivial_numeric_casts)]

use vexa_derive::{Vexa, VexaCast, VexaOps};
use vexa_traits::{Vexa, VexaCast};

#[derive(VexaOps, VexaCast, Vexa, Debug, PartialEq, Clone, Copy)]
struct Meters(f64);

#[derive(VexaOps, VexaCast, Vexa, Debug, PartialEq, Clone, Copy)]
#[vexa_traits = "vexa_traits"]
struct Count(u32);

#[test]
fn the_five_operators_forward() {
    let (a, b) = (Meters(7.5), Meters(2.0));
    assert_eq!(a + b, Meters(9.5));
    assert_eq!(a - b, Meters(5.5));
    assert_eq!(a * b, Meters(15.0));
    assert_eq!(a / b, Meters(3.75));
    assert_eq!(a % b, Meters(1.5));
    let (c, d) = (Count(17), Count(5));
    assert_eq!((c + d, c - d, c * d, c / d, c % d), (Count(22), Count(12), Count(85), Count(3), Count(2)));
}

#[test]
fn casts_forward_and_fail_like_the_inner_type() {
    assert_eq!(<Meters as VexaCast>::from(3u8), Some(Meters(3.0)));
    assert_eq!(<Count as VexaCast>::from(3.9f64), Some(Count(3)));
    assert_eq!(<Count as VexaCast>::from(-1i32), None);
    assert_eq!(<Count as VexaCast>::from(u64::MAX), None);
}

#[test]
fn from_str_radix_wraps_success_and_passes_errors_through() {
    assert_eq!(Count::from_str_radix("ff", 16), Ok(Count(255)));
    assert_eq!(Count::from_str_radix("z", 36), Ok(Count(35)));
    let ours = Count::from_str_radix("12a", 10).unwrap_err();
    let inner = <u32 as Vexa>::from_str_radix("12a", 10).unwrap_err();
    assert_eq!(ours, inner);
    assert_eq!(Meters::from_str_radix("2.5", 10), Ok(Meters(2.5)));
    assert!(Meters::from_str_radix("x", 10).is_err());
}
