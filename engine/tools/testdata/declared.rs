// Without derive names on the command line, each item gets the derives of
// vexa_derive that its own #[derive(...)] attributes name, in that order.
use vexa_derive::{Float as F, One};
use vexa_derive::Signed as S;

#[derive(Debug, Zero, F)]
struct Meters(f64);

#[derive(Clone)]
#[derive(vexa_derive::ToPrimitive, ::vexa_derive::Unsigned, other_crate::Zero)]
enum Color {
    Red,
}

#[derive(Clone, Copy, S, Zero)]
struct Gain(i8);

#[derive(Clone)]
struct Untouched(u8);
