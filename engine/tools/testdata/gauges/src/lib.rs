#[derive(vexa_derive::Zero)]
#[cfg_attr(feature = "precise", derive(vexa_derive::One))]
pub struct Pressure(pub f64);
