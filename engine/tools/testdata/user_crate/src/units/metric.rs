#[derive(Clone, Copy, PartialEq, PartialOrd, vexa_derive::One)]
#[cfg_attr(feature = "signed", derive(vexa_derive::Signed))]
#[cfg_attr(all(feature = "serde", not(feature = "signed")), derive(serde::Serialize))]
pub struct Kilometers(pub f64);

#[cfg_attr(has_miles, derive(vexa_derive::Zero))]
pub struct Miles(pub f64);
