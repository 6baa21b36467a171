//! A tour of every derive: run it with `cargo run -p vexa_tour`.

use vexa_derive::{Float, FromPrimitive, One, Signed, ToPrimitive, Unsigned, Vexa, VexaCast, VexaOps, Zero};
use vexa_traits::{Float, FromPrimitive, One, Signed, ToPrimitive, Unsigned, Vexa, VexaCast, Zero};

/// A unitary enum: its values come from the discriminants.
#[derive(FromPrimitive, ToPrimitive, Debug, Clone, Copy, PartialEq)]
enum Color {
    Red,
    Green = 5,
    Blue,
    Infrared = -1,
}

/// A float newtype that derives everything a float has.
#[derive(
    Zero, One, Vexa, VexaCast, VexaOps, Float, Signed, FromPrimitive, ToPrimitive, Debug, Clone, Copy, PartialEq,
    PartialOrd,
)]
struct Meters(f64);

/// An integer newtype.
#[derive(Zero, One, Vexa, VexaCast, VexaOps, Unsigned, FromPrimitive, ToPrimitive, Debug, Clone, Copy, PartialEq)]
struct Count(u32);

// Compiles only for types that implement Unsigned; that bound is the point.
#[allow(clippy::extra_unused_type_parameters)]
fn describe_unsigned<T: Unsigned>(name: &str) -> String {
    format!("{name} is Unsigned")
}

fn main() {
    println!("FromPrimitive / ToPrimitive on an enum:");
    for n in [0, 5, 6, -1, 7] {
        println!("  Color::from_i64({n:>2}) = {:?}", Color::from_i64(n));
    }
    println!("  Color::from_u64(u64::MAX) = {:?}", Color::from_u64(u64::MAX));
    println!("  Color::Blue.to_i64() = {:?}", Color::Blue.to_i64());
    println!("  Color::Infrared.to_u64() = {:?}", Color::Infrared.to_u64());

    println!("Zero / One:");
    println!("  Meters::zero() = {:?}, is_zero: {}", Meters::zero(), Meters::zero().is_zero());
    println!("  Count::one() = {:?}, is_one: {}", Count::one(), Count::one().is_one());

    println!("VexaOps:");
    let (a, b) = (Meters(7.5), Meters(2.0));
    println!("  {a:?} + {b:?} = {:?}", a + b);
    println!("  {a:?} % {b:?} = {:?}", a % b);
    println!("  {:?} * {:?} = {:?}", Count(6), Count(7), Count(6) * Count(7));

    println!("VexaCast:");
    println!("  <Meters as VexaCast>::from(3u8) = {:?}", <Meters as VexaCast>::from(3u8));
    println!("  <Count as VexaCast>::from(-1i32) = {:?}", <Count as VexaCast>::from(-1i32));

    println!("Vexa:");
    println!("  Count::from_str_radix(\"ff\", 16) = {:?}", Count::from_str_radix("ff", 16));
    println!("  Count::from_str_radix(\"fg\", 16) = {:?}", Count::from_str_radix("fg", 16));

    println!("Float:");
    let x = Meters(2.0);
    println!("  {x:?}.sqrt() = {:?}", x.sqrt());
    println!("  {x:?}.powi(10) = {:?}", x.powi(10));
    println!("  {x:?}.sin_cos() = {:?}", x.sin_cos());
    println!("  Meters::nan().is_nan() = {}", <Meters as Float>::nan().is_nan());
    println!("  {x:?}.integer_decode() = {:?}", x.integer_decode());

    println!("Signed:");
    println!("  Meters(-3.5).abs() = {:?}", Signed::abs(&Meters(-3.5)));
    println!("  Meters(-3.5).is_negative() = {}", Meters(-3.5).is_negative());

    println!("Unsigned:");
    println!("  {}", describe_unsigned::<Count>("Count"));

    println!("ToPrimitive on a newtype:");
    println!("  Meters(300.7).to_u8() = {:?}", Meters(300.7).to_u8());
    println!("  Meters(200.7).to_u8() = {:?}", Meters(200.7).to_u8());
}
