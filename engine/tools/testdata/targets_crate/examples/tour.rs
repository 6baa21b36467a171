use vexa_derive::{One, Zero};

#[derive(Zero, One)]
struct Sample(f64);

fn main() {
    let _ = Sample;
}
