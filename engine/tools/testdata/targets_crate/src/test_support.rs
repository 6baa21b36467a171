//! Only in the unit tests' build.
#![cfg(test)]

#[derive(vexa_derive::Zero)]
pub struct Fixture(f64);
