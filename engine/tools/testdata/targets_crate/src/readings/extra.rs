#[derive(vexa_derive::Zero)]
pub struct ExtraReading(pub f64);
