//! A user's program deriving every derive, built against the crates as a
//! user gets them; every line checks a value the derived impls must give.

use vexa_derive::{Float, FromPrimitive, One, Signed, ToPrimitive, Unsigned, Vexa, VexaCast, VexaOps, Zero};
use vexa_traits::{Float, FromPrimitive, One, Signed, ToPrimitive, Unsigned, Vexa, VexaCast, Zero};

#[derive(FromPrimitive, ToPrimitive, Debug, PartialEq)]
enum Level {
    Low = -2,
    Mid = 3,
    High,
}

#[derive(
    FromPrimitive, ToPrimitive, VexaOps, VexaCast, Zero, One, Vexa, Float, Signed, Debug, Clone, Copy, PartialEq,
    PartialOrd,
)]
struct Meters(f64);

#[derive(Unsigned, Zero, Vexa, Debug, PartialEq)]
struct Count(u16);

// Compiles only for types that implement Unsigned.
fn count_of<T: Unsigned>(_: &T) -> usize {
    1
}

fn main() {
    assert_eq!(Level::from_i64(4), Some(Level::High));
    assert_eq!(Level::from_u64(3), Some(Level::Mid));
    assert_eq!(Level::from_i64(0), None);
    assert_eq!(Level::Low.to_i64(), Some(-2));

    assert_eq!(Meters::from_u8(7), Some(Meters(7.0)));
    assert_eq!(Meters(300.5).to_u8(), None);
    assert_eq!(Meters(300.5).to_i16(), Some(300));
    assert_eq!(<Meters as VexaCast>::from(-5i64), Some(Meters(-5.0)));

    assert_eq!(Meters(1.5) + Meters(2.0) * Meters(3.0) - Meters(0.5), Meters(7.0));
    assert_eq!(Meters(7.0) % Meters(4.0) / Meters(2.0), Meters(1.5));
    assert!(Meters::zero().is_zero() && Meters::one().is_one() && Count::zero().is_zero());

    assert_eq!(<Meters as Vexa>::from_str_radix("-1.1", 2), Ok(Meters(-1.5)));
    assert_eq!(<Count as Vexa>::from_str_radix("ff", 16), Ok(Count(255)));
    assert!(<Count as Vexa>::from_str_radix("-1", 10).is_err());

    assert_eq!(Meters(9.0).sqrt(), Meters(3.0));
    assert_eq!(Meters(2.0).powi(10), Meters(1024.0));
    assert!(<Meters as Float>::nan().is_nan());
    assert_eq!(Signed::abs(&Meters(-2.5)), Meters(2.5));
    assert!(Signed::is_negative(&Meters(-0.0)));
    assert_eq!(Signed::signum(&Meters(0.0)), Meters(1.0));

    assert_eq!(count_of(&Count(4)), 1);
    println!("every derive: ok");
}
