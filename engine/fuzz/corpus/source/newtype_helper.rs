/// Meters, as a float.
#[derive(Zero, One, Float)]
#[vexa_traits = "num"]
pub struct Meters(pub f64);
