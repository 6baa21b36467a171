//! Numeric traits for Rust's primitive numbers and for the newtypes that
//! `vexa_derive` implements them for.
//!
//! | trait | required items | implemented for |
//! |---|---|---|
//! | [`Zero`], [`One`] | all | every integer, `f32`, `f64` |
//! | [`FromPrimitive`] | `from_i64`, `from_u64` | every integer, `f32`, `f64` |
//! | [`ToPrimitive`] | `to_i64` | every integer, `f32`, `f64` |
//! | [`VexaCast`] | `from` | every integer, `f32`, `f64` |
//! | [`Vexa`] | `FromStrRadixErr`, `from_str_radix` | every integer, `f32`, `f64` |
//! | [`Float`] | all 57 methods | `f32`, `f64` |
//! | [`Signed`] | all | signed integers, `f32`, `f64` |
//! | [`Unsigned`] | (none) | unsigned integers |
//!
//! No trait has a supertrait other than `Sized`, so a newtype gets any of them
//! by defining exactly the trait's required items.
//!
//! ```
//! use vexa_traits::{FromPrimitive, ToPrimitive, Zero};
//!
//! // Generic code over the primitives: one function for every number type.
//! fn total<T: Zero + Copy + core::ops::Add<Output = T>>(values: &[T]) -> T {
//!     values.iter().fold(T::zero(), |sum, &v| sum + v)
//! }
//!
//! assert_eq!(total(&[3.0f64, 4.0]), 7.0);
//! assert_eq!(total(&[5u8, 12]), 17);
//! assert_eq!(300i32.to_u8(), None);
//! assert_eq!(<u8 as FromPrimitive>::from_f64(2.9), Some(2));
//! ```
//!
//! With `std` (the default), [`Float`] makes the float functions generic too:
//!
//! ```
//! # #[cfg(feature = "std")] {
//! use vexa_traits::{Float, Zero};
//!
//! fn norm<T: Float + Zero + Copy>(values: &[T]) -> T {
//!     values.iter().fold(T::zero(), |sum, &v| sum.hypot(v))
//! }
//!
//! assert_eq!(norm(&[3.0f64, 4.0]), 5.0);
//! assert_eq!(norm(&[5.0f32, 12.0]), 13.0);
//! # }
//! ```
//!
//! # Deriving
//!
//! The crate `vexa_derive` derives these traits for newtypes (and the two
//! conversions for unitary enums), forwarding every method to the inner type:
//!
//! ```text
//! use vexa_derive::{Float, Zero};
//!
//! #[derive(Zero, Float, Clone, Copy, PartialEq, PartialOrd)]
//! struct Meters(f64);
//! ```
//!
//! # Conversions
//!
//! Every conversion between primitives is checked and returns `None` rather
//! than a wrong value (the conversions of a derived enum are the exception,
//! see below):
//!
//! - integer to integer: `Some` exactly when the value fits the target;
//! - float to integer: the value is truncated toward zero, then must fit
//!   (`-0.9` gives `Some(0)` even for unsigned targets); NaN and infinities
//!   give `None`;
//! - integer to float: rounded to nearest as `as` does; `None` only where
//!   that rounding would overflow to infinity, which only `u128` values near
//!   `u128::MAX` can do for `f32`;
//! - `f64` to `f32`: rounded to nearest; `None` when a finite value would
//!   overflow to infinity; NaN and infinities pass through, values too small
//!   for `f32` round to a subnormal or to zero;
//! - `f32` to `f64` is exact.
//!
//! A unitary enum with `#[derive(FromPrimitive, ToPrimitive)]` converts
//! through its discriminants as `i64`, and its unsigned conversions
//! reinterpret the bits rather than check: `to_u64` is `to_i64` cast `as u64`,
//! so a negative discriminant gives the wrapped value (`-1` gives
//! `u64::MAX`), and `to_u128` and `to_usize` pass that value on; `from_u64`
//! casts the number `as i64` first, so `u64::MAX` finds the variant `= -1`,
//! and `from_u128` does the same for values that fit a `u64`. This is what
//! makes an enum with `#[repr(u64)]` round-trip: its discriminants above
//! `i64::MAX` are negative as `i64`, and `to_u64` and `from_u64` give them
//! back unchanged.
//!
//! # Without `std`
//!
//! The default feature `std` is all that ties the crate to the standard
//! library. Without it (`default-features = false`) the crate is `no_std`
//! and needs no allocator either; every trait but [`Float`] is there, with
//! the same results. `Float` needs the platform's math library (`sqrt`,
//! `sin`, `exp` and the rest), which only `std` offers on stable Rust, and
//! [`RadixFloatError`] implements `std::error::Error` only with `std`.
//! Parsing a float in a radix other than 10 keeps its digits on the stack:
//! about 1.3 KiB of it in an optimized build, 3.5 KiB in a debug build.

// Without `std` the crate page's links to `Float` have nothing to point to.
#![cfg_attr(not(feature = "std"), allow(rustdoc::broken_intra_doc_links))]
#![cfg_attr(not(any(feature = "std", test)), no_std)]
#![deny(missing_docs)]
#![forbid(unsafe_code)]

mod conversions;
#[cfg(feature = "std")]
mod float;
mod float_bits;
mod identities;
mod radix;
mod sign;

pub use conversions::{FromPrimitive, ToPrimitive, VexaCast};
#[cfg(feature = "std")]
pub use float::Float;
pub use identities::{One, Zero};
pub use radix::{RadixFloatError, RadixFloatErrorKind, Vexa};
pub use sign::{Signed, Unsigned};
