use vexa_derive::{One, Zero};

#[derive(Clone, Copy, Zero, One)]
pub struct Meters(pub f64);

#[cfg(debug_assertions)]
#[derive(Zero)]
pub struct Checked(pub f64);

#[cfg(any(feature = "wide", test))]
pub mod wide {
    #[derive(vexa_derive::Unsigned)]
    pub struct Span(pub u64);
}
