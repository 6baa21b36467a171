use vexa_derive::{Float, One, Signed, Vexa, VexaCast, VexaOps, Zero};

#[derive(Zero)]
enum E {
    A,
}

#[derive(One)]
struct Pair(f64, f64);

#[derive(Signed)]
struct Unit;

#[derive(Vexa)]
union U {
    a: u32,
}

#[derive(VexaCast)]
struct Empty();

#[derive(VexaOps)]
struct Braces {}

#[derive(Float)]
#[vexa_traits]
enum ShapeBeforeAttribute {
    A,
}

fn main() {}
