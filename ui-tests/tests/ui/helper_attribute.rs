use vexa_derive::{One, ToPrimitive, Unsigned, Zero};

#[derive(Zero)]
#[vexa_traits]
struct Bare(f64);

#[derive(One)]
#[vexa_traits(vexa_traits)]
struct List(f64);

#[derive(Unsigned)]
#[vexa_traits = 1]
struct Number;

#[derive(Zero)]
#[vexa_traits = "a::b"]
struct Path(f64);

#[derive(Unsigned)]
#[vexa_traits = "a\u{2427}"]
struct AssignedSinceUnicode16;

#[derive(Unsigned)]
#[vexa_traits = "a\u{1cc00}"]
struct AlsoAssignedSinceUnicode16;

#[derive(ToPrimitive)]
#[vexa_traits = 1]
struct AttributeBeforeShape {
    a: u8,
    b: u8,
}

fn main() {}
