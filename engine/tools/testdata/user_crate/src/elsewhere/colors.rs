#[derive(vexa_derive::FromPrimitive)]
pub enum Color {
    Red,
    Green = 5,
}

#[cfg(has_miles)]
pub const MILES: u8 = 1;

#[tracing_like::instrument]
#[derive(vexa_derive::One)]
pub struct Traced(pub f64);
