#[derive(vexa_derive::One)]
pub struct PlainReading(pub f64);
