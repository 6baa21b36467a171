//! Items of every shape; the other items are skipped.
use vexa_derive::{FromPrimitive, ToPrimitive, Zero};

/// A unitary enum.
#[derive(FromPrimitive, ToPrimitive)]
pub enum Color {
    Red,
    Green = 5,
}

fn helper() -> u8 {
    0
}

mod units {
    /// A newtype.
    pub struct Count(pub u32);

    impl Count {
        pub fn get(&self) -> u32 {
            self.0
        }
    }
}

/// A struct with named fields: only `Unsigned` applies.
struct Point {
    x: f64,
    y: f64,
}
