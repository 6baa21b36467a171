//! Units and shapes, with derives of vexa_derive and of other crates.
use vexa_derive::{FromPrimitive, ToPrimitive};

pub mod units;
mod shapes;
#[path = "elsewhere/colors.rs"]
pub mod colors;

/// How loud.
#[derive(Debug, FromPrimitive, ToPrimitive)]
pub enum Level {
    Low,
    High = 10,
}

/// The impls name the bare `Wrapper`, which the tool says after them.
#[derive(vexa_derive::Zero)]
pub struct Wrapper<T>(T);

pub fn level() -> Level {
    Level::Low
}
