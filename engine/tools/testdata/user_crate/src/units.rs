use vexa_derive::{One, Zero};

pub mod metric;

#[derive(Clone, Copy, Zero, One)]
pub struct Meters(pub f64); // the base unit

#[derive(Clone, Copy)]
pub struct Untouched(pub f64);
