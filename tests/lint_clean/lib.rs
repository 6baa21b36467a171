//! A crate that uses every derive of `vexa_derive` as a user would, on
//! documented public items, under the strictest lints a user is likely to
//! set. It builds without a warning under rustc and under
//! `cargo clippy -- -D warnings` (`scripts/test-lints`).
//!
//! Its doctests are the examples of `vexa_derive`'s documentation
//! (`src/docs/*.md`), which cannot run in the proc-macro crate itself since
//! they need `vexa_traits`: see the `docs` module.
#![deny(warnings, rust_2018_idioms, unused_qualifications, trivial_numeric_casts, missing_docs)]

use vexa_derive::{Float, FromPrimitive, One, Signed, ToPrimitive, Unsigned, Vexa, VexaCast, VexaOps, Zero};
use vexa_reexport::vexa_traits as facade;

/// A float newtype with every derive that a newtype can take.
#[derive(
    FromPrimitive,
    ToPrimitive,
    VexaOps,
    VexaCast,
    Zero,
    One,
    Vexa,
    Float,
    Signed,
    Unsigned,
    Clone,
    Copy,
    Debug,
    PartialEq,
    PartialOrd,
)]
pub struct Meters(pub f64);

/// An integer newtype, reaching the trait library through a re-export.
#[derive(FromPrimitive, ToPrimitive, VexaOps, VexaCast, Zero, One, Vexa, Signed, Unsigned, Clone, Copy, Debug)]
#[vexa_traits = "facade"]
pub struct Offset(pub i32);

/// A unitary enum with explicit and implicit discriminants.
#[derive(FromPrimitive, ToPrimitive, Unsigned, Clone, Copy, Debug, PartialEq)]
#[repr(i8)]
pub enum Color {
    /// 0.
    Red,
    /// 5.
    Green = 5,
    /// 6.
    Blue,
    /// -1.
    Infrared = -1,
}

/// An enum without variants.
#[derive(FromPrimitive, ToPrimitive, Unsigned)]
pub enum Never {}

/// A struct with named fields: only `Unsigned` applies.
#[derive(Unsigned)]
pub struct Point {
    /// Abscissa.
    pub x: f64,
    /// Ordinate.
    pub y: f64,
}

/// A union: only `Unsigned` applies.
#[derive(Unsigned)]
pub union Bits {
    /// As an integer.
    pub int: u32,
    /// As a float.
    pub float: f32,
}

/// The examples of `vexa_derive`'s documentation, run as doctests here.
#[cfg(doctest)]
pub mod docs {
    #[doc = include_str!("../../src/docs/crate.md")]
    pub struct Crate;
    #[doc = include_str!("../../src/docs/from_primitive.md")]
    pub struct FromPrimitive;
    #[doc = include_str!("../../src/docs/to_primitive.md")]
    pub struct ToPrimitive;
    #[doc = include_str!("../../src/docs/vexa_ops.md")]
    pub struct VexaOps;
    #[doc = include_str!("../../src/docs/vexa_cast.md")]
    pub struct VexaCast;
    #[doc = include_str!("../../src/docs/zero.md")]
    pub struct Zero;
    #[doc = include_str!("../../src/docs/one.md")]
    pub struct One;
    #[doc = include_str!("../../src/docs/vexa.md")]
    pub struct Vexa;
    #[doc = include_str!("../../src/docs/float.md")]
    pub struct Float;
    #[doc = include_str!("../../src/docs/signed.md")]
    pub struct Signed;
    #[doc = include_str!("../../src/docs/unsigned.md")]
    pub struct Unsigned;
}
