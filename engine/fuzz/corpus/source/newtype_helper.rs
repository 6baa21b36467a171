/// Meters, as a float.
#[derive(Zero, One, Float)]
#[vexa_traits = "numeric"]
pub struct Meters(pub f64);
