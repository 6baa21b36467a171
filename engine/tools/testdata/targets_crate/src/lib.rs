//! Items that the target, the features and cfg(test) choose.
use vexa_derive::{FromPrimitive, One, ToPrimitive, Zero};

pub mod units;
mod test_support;
#[cfg_attr(feature = "extra", path = "readings/extra.rs")]
#[cfg_attr(not(feature = "extra"), path = "readings/plain.rs")]
pub mod readings;

#[cfg(feature = "extra")]
#[derive(Zero)]
pub struct Extra(f64);

#[cfg_attr(target_os = "linux", derive(Zero))]
#[cfg_attr(not(target_os = "linux"), derive(One))]
pub struct ByTarget(f64);

#[cfg_attr(all(), cfg_attr(unix, derive(One), derive(vexa_derive::Signed)))]
pub struct Nested(f64);

/// A newtype wherever `windows` is off: the derive sees one field.
#[derive(Zero)]
pub struct Padded(#[cfg(windows)] u8, f64);

#[derive(FromPrimitive, ToPrimitive)]
pub enum Level {
    Low,
    #[cfg(feature = "wide")]
    Mid = 5,
    High = 10,
}

macro_rules! unit {
    ($name:ident) => {
        #[derive(Zero)]
        pub struct $name(pub f64);
    };
}

unit!(Grams);

macro_rules! constant {
    ($name:ident) => {
        pub const $name: u8 = 1;
    };
}

constant!(ONE);

mod inline_tests {
    #![cfg(test)]

    #[derive(vexa_derive::One)]
    pub struct Inline(f64);
}

#[cfg(test)]
mod tests {
    #[derive(vexa_derive::One)]
    pub struct Probe(f64);
}
