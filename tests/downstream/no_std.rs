//! A `no_std` library deriving every derive that needs no `std`, built
//! against `vexa_traits` without its `std` feature. It has its own panic
//! handler: were `std` linked anywhere below it, that would be a second one
//! and the build would fail.

#![no_std]

use core::panic::PanicInfo;

use vexa_derive::{FromPrimitive, One, Signed, ToPrimitive, Unsigned, Vexa, VexaCast, VexaOps, Zero};
use vexa_traits::{One, Signed, ToPrimitive, Unsigned, Vexa, VexaCast};

#[derive(FromPrimitive, ToPrimitive, Clone, Copy, PartialEq)]
pub enum Mode {
    Idle,
    Run = 4,
}

#[derive(FromPrimitive, ToPrimitive, VexaOps, VexaCast, Zero, One, Vexa, Signed, Clone, Copy, PartialEq, PartialOrd)]
pub struct Volts(f32);

#[derive(Unsigned, Zero, One, Clone, Copy, PartialEq)]
pub struct Ticks(u32);

/// Reaches every kind of impl, so that their bodies are compiled too.
pub fn settle(v: Volts, mode: Mode) -> Option<Volts> {
    let offset = <Volts as VexaCast>::from(mode.to_i64()?)?;
    let gain = <Volts as Vexa>::from_str_radix("1.1", 2).ok()?;
    Some(Signed::abs(&(v - offset)) * gain + Volts::one())
}

/// Only unsigned numbers.
pub fn count<T: Unsigned>(ticks: T) -> T {
    ticks
}

#[panic_handler]
fn panic(_: &PanicInfo<'_>) -> ! {
    loop {}
}
