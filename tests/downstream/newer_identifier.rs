// U+1C89 is an identifier character since Unicode 16.0: Rust 1.63 (Unicode
// 14.0) does not take it, so the derive must refuse it there with that
// compiler's own debug form of the text.
use vexa_derive::Zero;

#[derive(Zero)]
#[vexa_traits = "\u{1c89}"]
pub struct Meters(pub f64);
